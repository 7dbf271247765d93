import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeBrowser } from "../../sync/page/testing/fakeBrowser";
import { openOutputWindow, outputWindowOptions } from "./openOutputWindow";

afterEach(() => vi.unstubAllGlobals());

type Call = { command: string; args?: Record<string, unknown> };

/** The host's bridge: a table of open windows, every call recorded. */
function inHost(options: { refuseCreate?: boolean } = {}) {
  fakeBrowser("tavelune://localhost/index.html");
  const calls: Call[] = [];
  const labels = ["main"];
  vi.stubGlobal("__TAVELUNE_HOST__", {
    invoke: async (command: string, args?: Record<string, unknown>) => {
      calls.push({ command, args });
      // The bridge answers asynchronously, as the host's does.
      await new Promise((resolve) => setTimeout(resolve, 5));
      if (command === "window.list") return labels.map((label) => ({ label }));
      if (command === "window.create") {
        if (options.refuseCreate) throw new Error("window.create is not allowed");
        labels.push(String(args?.label));
      }
      return null;
    },
  });
  return calls;
}

describe("outputWindowOptions", () => {
  it("gives each kind its label, relay address, title and size; only the projection is frameless", () => {
    inHost();
    expect(outputWindowOptions("main")).toEqual({
      label: "output-main",
      url: "http://127.0.0.1:8080/output/main",
      title: "TaveluneLive — Projection plein écran",
      width: 1280,
      height: 720,
      decorations: false,
      backgroundColor: "#000000",
    });
    expect(outputWindowOptions("stage")).toMatchObject({
      label: "output-stage",
      url: "http://127.0.0.1:8080/output/stage",
      title: "TaveluneLive — Retour scène",
      decorations: true,
    });
    expect(outputWindowOptions("lower-third").title).toBe("TaveluneLive — Lower-third transparent");
  });
});

describe("openOutputWindow in the desktop host", () => {
  it("creates the window once, then only focuses it, even for a double click", async () => {
    const calls = inHost();
    openOutputWindow("main");
    openOutputWindow("main");
    await vi.waitFor(() => expect(calls).toHaveLength(4));
    openOutputWindow("main");
    await vi.waitFor(() => expect(calls).toHaveLength(6));
    expect(calls.map((c) => c.command)).toEqual([
      "window.list",
      "window.create",
      "window.list",
      "window.focus",
      "window.list",
      "window.focus",
    ]);
    expect(calls[1].args).toEqual(outputWindowOptions("main"));
    expect(calls[3].args).toEqual({ label: "output-main" });
  });

  it("keeps a refusal of the host to itself", async () => {
    const calls = inHost({ refuseCreate: true });
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    openOutputWindow("stage");
    await vi.waitFor(() => expect(calls).toHaveLength(2));
    await new Promise((resolve) => setTimeout(resolve, 20));
    process.off("unhandledRejection", unhandled);
    expect(calls.map((c) => c.command)).toEqual(["window.list", "window.create"]);
    expect(unhandled).not.toHaveBeenCalled();
  });
});

describe("openOutputWindow in a browser", () => {
  /** A pop-up as window.open hands it back: blank when new, our page once loaded. */
  function popups() {
    const open = new Map<string, { location: { href: string }; focus: () => void }>();
    const focused: string[] = [];
    const windowOpen = vi.fn((_url: string, name: string) => {
      let popup = open.get(name);
      if (!popup) {
        popup = { location: { href: "about:blank" }, focus: () => focused.push(name) };
        open.set(name, popup);
      }
      return popup;
    });
    vi.stubGlobal("window", { open: windowOpen });
    return { open, focused, windowOpen };
  }

  it("loads the page in the pop-up named for the kind, and brings it forward without reloading", () => {
    fakeBrowser("http://192.168.1.23:8080/");
    const { open, focused, windowOpen } = popups();
    openOutputWindow("stage");
    expect(windowOpen).toHaveBeenCalledWith(
      "",
      "tavelunelive-stage",
      "popup,width=1280,height=720",
    );
    expect(open.get("tavelunelive-stage")!.location.href).toBe(
      "http://192.168.1.23:8080/output/stage",
    );
    expect(focused).toEqual([]);

    openOutputWindow("stage");
    expect(open.size).toBe(1);
    expect(open.get("tavelunelive-stage")!.location.href).toBe(
      "http://192.168.1.23:8080/output/stage",
    );
    expect(focused).toEqual(["tavelunelive-stage"]);
  });

  it("opens nothing and reports nothing when pop-ups are blocked", () => {
    fakeBrowser("http://192.168.1.23:8080/");
    vi.stubGlobal("window", { open: vi.fn(() => null) });
    expect(() => openOutputWindow("main")).not.toThrow();
  });
});
