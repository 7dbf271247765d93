import { afterEach, beforeEach, describe, expect, it } from "vitest";
import {
  createWindow,
  focusWindow,
  listWindows,
  NotInDesktopHostError,
  openOrFocusWindow,
  type NewHostWindow,
} from "./hostWindows";
import { HOST_MARKER } from "./rooms";

type Call = { command: string; args?: Record<string, unknown> };

/** Stands in for the host's bridge: records calls, answers from a table of windows. */
function fakeHost(
  labels: string[],
  options: { refuse?: Record<string, string>; junk?: unknown[] } = {},
) {
  const calls: Call[] = [];
  const windows: unknown[] = labels.map((label) => ({
    label,
    title: label,
    visible: true,
    focused: false,
  }));
  const host = {
    version: "0.1.1",
    invoke: async (command: string, args?: Record<string, unknown>) => {
      calls.push({ command, args });
      const refusal = options.refuse?.[command];
      if (refusal) throw new Error(refusal);
      if (command === "window.list") return [...windows, ...(options.junk ?? [])];
      if (command === "window.create") windows.push({ label: String(args?.label) });
      return null;
    },
  };
  (globalThis as Record<string, unknown>)[HOST_MARKER] = host;
  return calls;
}

const output: NewHostWindow = {
  label: "output-main",
  url: "http://127.0.0.1:8080/output/main",
  title: "TaveluneLive — Projection plein écran",
  width: 1280,
  height: 720,
  decorations: false,
  backgroundColor: "#000000",
};

beforeEach(() => {
  delete (globalThis as Record<string, unknown>)[HOST_MARKER];
});
afterEach(() => {
  delete (globalThis as Record<string, unknown>)[HOST_MARKER];
});

describe("hostWindows", () => {
  it("lists the host's windows with their labels, dropping malformed entries", async () => {
    const calls = fakeHost(["main", "output-stage"], { junk: [42, null, { title: "no label" }] });
    const windows = await listWindows();
    expect(windows.map((w) => w.label)).toEqual(["main", "output-stage"]);
    expect(windows[0]).toEqual({
      label: "main",
      title: "main",
      visible: true,
      focused: false,
      fullscreen: false,
    });
    expect(calls).toEqual([{ command: "window.list", args: undefined }]);
  });

  it("creates a window with exactly the options given", async () => {
    const calls = fakeHost(["main"]);
    await createWindow(output);
    expect(calls).toEqual([{ command: "window.create", args: { ...output } }]);
    await createWindow({ label: "output-stage", url: "http://127.0.0.1:8080/output/stage" });
    expect(calls[1].args).toEqual({
      label: "output-stage",
      url: "http://127.0.0.1:8080/output/stage",
    });
  });

  it("opens a window once, then only focuses it", async () => {
    const calls = fakeHost(["main"]);
    expect(await openOrFocusWindow(output)).toBe("created");
    expect(await openOrFocusWindow(output)).toBe("focused");
    expect(calls.map((c) => c.command)).toEqual([
      "window.list",
      "window.create",
      "window.list",
      "window.focus",
    ]);
    expect(calls[3].args).toEqual({ label: "output-main" });
  });

  it("rejects with the host's reason when it refuses", async () => {
    fakeHost(["main"], {
      refuse: { "window.focus": 'window.focus is not allowed in window "output-main"' },
    });
    await expect(focusWindow("main")).rejects.toThrow("window.focus is not allowed");
  });

  it("rejects every call outside the desktop host", async () => {
    await expect(listWindows()).rejects.toBeInstanceOf(NotInDesktopHostError);
    await expect(openOrFocusWindow(output)).rejects.toBeInstanceOf(NotInDesktopHostError);
    (globalThis as Record<string, unknown>)[HOST_MARKER] = true; // a marker without a bridge
    await expect(focusWindow("main")).rejects.toBeInstanceOf(NotInDesktopHostError);
  });
});
