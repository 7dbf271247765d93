import { describe, expect, it } from "vitest";
import { addressMessages, serverBaseFromAddress } from "./serverAddress";

describe("serverBaseFromAddress", () => {
  it.each<{ input: string; base: string; note: string }>([
    { input: "http://192.168.1.20", base: "http://192.168.1.20:8080", note: "port appended" },
    {
      input: "http://192.168.1.20:9000",
      base: "http://192.168.1.20:9000",
      note: "explicit port kept",
    },
    {
      input: "http://192.168.1.20/",
      base: "http://192.168.1.20:8080",
      note: "trailing slash without port: port goes before, slash dropped",
    },
    {
      input: "http://192.168.1.20:8080/",
      base: "http://192.168.1.20:8080",
      note: "trailing slash after a port",
    },
    {
      input: "http://192.168.1.20///",
      base: "http://192.168.1.20:8080",
      note: "several trailing slashes",
    },
    {
      input: "http://192.168.1.20:8080/remote",
      base: "http://192.168.1.20:8080",
      note: "the remote link shown by the control room",
    },
    {
      input: "http://192.168.1.20/remote?x=1#k",
      base: "http://192.168.1.20:8080",
      note: "path, query and fragment dropped",
    },
    { input: "  http://10.0.0.5  ", base: "http://10.0.0.5:8080", note: "spaces trimmed" },
    { input: "192.168.1.20", base: "http://192.168.1.20:8080", note: "scheme left out" },
    { input: "192.168.1.20:3000/", base: "http://192.168.1.20:3000", note: "no scheme, port" },
    {
      input: "https://regie.local",
      base: "https://regie.local:8080",
      note: "https and a host name",
    },
    {
      input: "HTTP://Regie-PC.local:8080",
      base: "http://regie-pc.local:8080",
      note: "phone keyboards capitalise",
    },
    { input: "http://localhost", base: "http://localhost:8080", note: "single-label host" },
  ])("$note: $input", ({ input, base }) => {
    expect(serverBaseFromAddress(input)).toEqual({ ok: true, base });
  });

  it.each<{ input: string; message: string; note: string }>([
    { input: "", message: addressMessages.empty, note: "nothing typed" },
    { input: "   ", message: addressMessages.empty, note: "only spaces" },
    {
      input: "http://192.168.1.",
      message: addressMessages.incompleteIp,
      note: "prefilled text left unfinished",
    },
    { input: "http://192.168.1", message: addressMessages.incompleteIp, note: "three numbers" },
    {
      input: "http://192.168.1.300",
      message: addressMessages.incompleteIp,
      note: "number above 255",
    },
    { input: "http://", message: addressMessages.host, note: "scheme only" },
    { input: "http:///remote", message: addressMessages.host, note: "no host" },
    { input: "http://régie.local", message: addressMessages.host, note: "accented host" },
    { input: "http://a..b", message: addressMessages.host, note: "empty label" },
    { input: "http://user@host", message: addressMessages.host, note: "credentials" },
    { input: "ftp://192.168.1.20", message: addressMessages.scheme, note: "other scheme" },
    { input: "ws://192.168.1.20", message: addressMessages.scheme, note: "socket scheme" },
    { input: "http://192.168.1.20:", message: addressMessages.port, note: "colon, no port" },
    { input: "http://192.168.1.20:80a", message: addressMessages.port, note: "letters in port" },
    { input: "http://192.168.1.20:0", message: addressMessages.port, note: "port 0" },
    { input: "http://192.168.1.20:65536", message: addressMessages.port, note: "port too big" },
    { input: "http://[::1]:8080", message: addressMessages.host, note: "IPv6 not offered" },
  ])("refused, $note: $input", ({ input, message }) => {
    expect(serverBaseFromAddress(input)).toEqual({ ok: false, message });
  });
});
