import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeBrowser } from "../../sync/page/testing/fakeBrowser";
import { lanAddresses, lanBases, readRelayInfo, thisComputerBase } from "./lanAddresses";

afterEach(() => vi.unstubAllGlobals());

const info = { port: 8080, addresses: ["192.168.1.23", "[fd12:3456::17]"] };

describe("lanBases", () => {
  it.each([
    {
      note: "control room opened from the relay on port 8080",
      env: {
        serverBase: "http://192.168.1.23:8080",
        pageHref: "http://192.168.1.23:8080/",
        inHost: false,
      },
      info,
      expected: ["http://192.168.1.23:8080", "http://[fd12:3456::17]:8080"],
    },
    {
      note: "inside the desktop host: the loopback base's port, not the embedded page's",
      env: {
        serverBase: "http://127.0.0.1:8080",
        pageHref: "tavelune://localhost:1234/index.html",
        inHost: true,
      },
      info: { port: 9999, addresses: info.addresses },
      expected: ["http://192.168.1.23:8080", "http://[fd12:3456::17]:8080"],
    },
    {
      note: "a page on an explicit port (the development server) keeps its port",
      env: {
        serverBase: "http://127.0.0.1:8080",
        pageHref: "http://localhost:5173/",
        inHost: false,
      },
      info,
      expected: ["http://192.168.1.23:5173", "http://[fd12:3456::17]:5173"],
    },
    {
      note: "no explicit port anywhere: the relay's own",
      env: {
        serverBase: "https://regie.example",
        pageHref: "https://regie.example/",
        inHost: false,
      },
      info: { port: 8443, addresses: ["10.0.0.5"] },
      expected: ["http://10.0.0.5:8443"],
    },
    {
      note: "an IPv6 address from an older relay, without brackets",
      env: { serverBase: "http://10.0.0.5:8080", pageHref: "http://10.0.0.5:8080/", inHost: false },
      info: { port: 8080, addresses: ["fd00::2"] },
      expected: ["http://[fd00::2]:8080"],
    },
  ])("$note", ({ env, info: answer, expected }) => {
    expect(lanBases(answer, env)).toEqual(expected);
  });
});

describe("readRelayInfo", () => {
  it.each([
    [
      { port: 8080, addresses: ["a", 3, "", "b"] },
      { port: 8080, addresses: ["a", "b"] },
    ],
    [{ port: 8080 }, undefined],
    [{ port: "8080", addresses: [] }, undefined],
    [{ port: 80.5, addresses: [] }, undefined],
    [null, undefined],
    ["text", undefined],
  ])("%j", (body, expected) => expect(readRelayInfo(body)).toEqual(expected));
});

describe("lanAddresses", () => {
  const answer = (status: number, body: string) =>
    vi.fn(
      async () => new Response(body, { status, headers: { "content-type": "application/json" } }),
    );

  it("fetches /api/info from the server base once and links each address in order", async () => {
    fakeBrowser("http://192.168.1.23:8080/");
    const fetchInfo = answer(
      200,
      JSON.stringify({ port: 8080, addresses: ["192.168.1.23", "10.8.0.6"] }),
    );
    expect(await lanAddresses(fetchInfo)).toEqual([
      "http://192.168.1.23:8080",
      "http://10.8.0.6:8080",
    ]);
    expect(fetchInfo).toHaveBeenCalledTimes(1);
    expect(fetchInfo).toHaveBeenCalledWith("http://192.168.1.23:8080/api/info");
  });

  it.each([
    ["a refusal", answer(500, "{}")],
    ["malformed JSON", answer(200, "{port:")],
    ["no addresses field", answer(200, JSON.stringify({ port: 8080 }))],
    ["a network error", vi.fn(async () => Promise.reject(new TypeError("Failed to fetch")))],
  ])("gives an empty list on %s", async (_, fetchInfo) => {
    fakeBrowser("http://192.168.1.23:8080/");
    expect(await lanAddresses(fetchInfo as typeof fetch)).toEqual([]);
  });

  it("is the page's origin alone in a cloud room, without asking any relay", async () => {
    fakeBrowser("https://cloud.example/r/room12345678/", { cloud: true });
    const fetchInfo = answer(200, "{}");
    expect(await lanAddresses(fetchInfo)).toEqual(["https://cloud.example"]);
    expect(fetchInfo).not.toHaveBeenCalled();
  });
});

describe("thisComputerBase", () => {
  it.each([
    {
      serverBase: "http://127.0.0.1:8080",
      pageHref: "tavelune://localhost/index.html",
      inHost: true,
      expected: "http://127.0.0.1:8080",
    },
    {
      serverBase: "http://192.168.1.23:8080",
      pageHref: "http://192.168.1.23:8080/",
      inHost: false,
      expected: "http://127.0.0.1:8080",
    },
    {
      serverBase: "http://192.168.1.23:9000",
      pageHref: "http://192.168.1.23:9000/",
      inHost: false,
      expected: "http://127.0.0.1:9000",
    },
    {
      serverBase: "http://localhost:5173",
      pageHref: "http://localhost:5173/",
      inHost: false,
      expected: "http://localhost:5173",
    },
    {
      serverBase: "https://regie.example",
      pageHref: "https://regie.example/",
      inHost: false,
      expected: "http://127.0.0.1:8080",
    },
  ])("$pageHref with server $serverBase → $expected", ({ expected, ...env }) => {
    expect(thisComputerBase(env)).toBe(expected);
  });
});
