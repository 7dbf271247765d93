import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeBrowser } from "./page/testing/fakeBrowser";
import {
  DESKTOP_HOST_BASE,
  resolveServerBase,
  saveServerBase,
  SERVER_BASE_KEY,
} from "./serverBase";

afterEach(() => {
  vi.unstubAllGlobals();
});

function inHost() {
  vi.stubGlobal("__TAVELUNE_HOST__", true);
}
function inNativeApp() {
  vi.stubGlobal("Capacitor", { isNativePlatform: () => true });
}

describe("resolveServerBase", () => {
  it.each([
    {
      note: "numeric address and port",
      href: "http://page.test/remote?server=http://192.168.1.20:8080",
      env: "browser",
      base: "http://192.168.1.20:8080",
      stored: "http://192.168.1.20:8080",
    },
    {
      note: "https host without port",
      href: "http://page.test/?server=https://live.example.org",
      env: "browser",
      base: "https://live.example.org",
      stored: "https://live.example.org",
    },
    {
      note: "a trailing / fails the pattern",
      href: "http://page.test/?server=http://192.168.1.20:8080/",
      env: "browser",
      base: "http://page.test",
      stored: null,
    },
    {
      note: "a path fails the pattern",
      href: "http://page.test/?server=http://h:1/x",
      env: "browser",
      base: "http://page.test",
      stored: null,
    },
    {
      note: "another scheme fails the pattern",
      href: "http://page.test/?server=ftp://h",
      env: "browser",
      base: "http://page.test",
      stored: null,
    },
    {
      note: "the parameter wins inside the host",
      href: "app://x/?server=http://10.0.0.2:9000",
      env: "host",
      base: "http://10.0.0.2:9000",
      stored: "http://10.0.0.2:9000",
    },
    {
      note: "desktop host",
      href: "app://localhost/",
      env: "host",
      base: DESKTOP_HOST_BASE,
      stored: null,
    },
    {
      note: "native wrapper with nothing stored",
      href: "capacitor://localhost/",
      env: "native",
      base: "",
      stored: null,
    },
    {
      note: "page origin",
      href: "http://192.168.1.20:8080/output/main",
      env: "browser",
      base: "http://192.168.1.20:8080",
      stored: null,
    },
  ])("$note", ({ href, env, base, stored }) => {
    const { local } = fakeBrowser(href);
    if (env === "host") inHost();
    if (env === "native") inNativeApp();
    expect(resolveServerBase()).toBe(base);
    expect(local.getItem(SERVER_BASE_KEY)).toBe(stored === null ? null : JSON.stringify(stored));
  });

  it("the native wrapper uses the saved base; a failing storage yields empty", () => {
    const { local } = fakeBrowser("capacitor://localhost/");
    inNativeApp();
    saveServerBase("http://192.168.1.20:8080//");
    expect(resolveServerBase()).toBe("http://192.168.1.20:8080");
    vi.stubGlobal("localStorage", {
      getItem: () => {
        throw new DOMException("denied", "SecurityError");
      },
    });
    expect(resolveServerBase()).toBe("");
    expect(local.getItem(SERVER_BASE_KEY)).toBe(JSON.stringify("http://192.168.1.20:8080"));
  });

  it("saving ignores a storage that refuses the write", () => {
    const { local } = fakeBrowser("capacitor://localhost/");
    local.failWrites = true;
    expect(() => saveServerBase("http://10.0.0.1:8080")).not.toThrow();
  });
});
