// The desktop host's window operations, as the control room opens its output windows with them.
// Loaded on first use (`await import("./hostWindows")`), so pages outside the host never
// download it. Every call goes through the host marker's bridge; a refusal rejects with the
// host's reason, and outside the host every call rejects.
import { HOST_MARKER } from "./rooms";

export type HostWindow = {
  label: string;
  title: string;
  visible: boolean;
  focused: boolean;
  fullscreen: boolean;
};

export type NewHostWindow = {
  label: string;
  /** Absolute address: http, https or the host's own scheme. */
  url: string;
  title?: string;
  /** Inner size in logical pixels. */
  width?: number;
  height?: number;
  /** Title bar and frame; false for a frameless window. */
  decorations?: boolean;
  /** "#RRGGBB" or "#RRGGBBAA", shown until the page paints. */
  backgroundColor?: string;
};

type HostBridge = { invoke: (command: string, args?: Record<string, unknown>) => Promise<unknown> };

export class NotInDesktopHostError extends Error {
  constructor() {
    super("not inside the desktop host");
    this.name = "NotInDesktopHostError";
  }
}

function bridge(): HostBridge {
  const host = (globalThis as Record<string, unknown>)[HOST_MARKER] as
    Partial<HostBridge> | undefined;
  if (!host || typeof host.invoke !== "function") throw new NotInDesktopHostError();
  return host as HostBridge;
}

async function invoke(command: string, args?: Record<string, unknown>): Promise<unknown> {
  return bridge().invoke(command, args);
}

function normaliseWindow(raw: unknown): HostWindow | undefined {
  if (!raw || typeof raw !== "object") return undefined;
  const w = raw as Record<string, unknown>;
  if (typeof w.label !== "string") return undefined;
  return {
    label: w.label,
    title: typeof w.title === "string" ? w.title : "",
    visible: w.visible === true,
    focused: w.focused === true,
    fullscreen: w.fullscreen === true,
  };
}

/** The open windows of the host, each with its label. */
export async function listWindows(): Promise<HostWindow[]> {
  const raw = await invoke("window.list");
  if (!Array.isArray(raw)) return [];
  return raw.map(normaliseWindow).filter((w): w is HostWindow => w !== undefined);
}

/** Brings the window to the front with the keyboard focus. */
export async function focusWindow(label: string): Promise<void> {
  await invoke("window.focus", { label });
}

/** Opens a new window; rejects when the label is taken or an option is refused. */
export async function createWindow(options: NewHostWindow): Promise<void> {
  const args: Record<string, unknown> = { label: options.label, url: options.url };
  for (const key of ["title", "width", "height", "decorations", "backgroundColor"] as const) {
    if (options[key] !== undefined) args[key] = options[key];
  }
  await invoke("window.create", args);
}

/**
 * The window labelled `options.label`: focused when already open (its page is left as it is),
 * created otherwise.
 */
export async function openOrFocusWindow(options: NewHostWindow): Promise<"focused" | "created"> {
  const open = await listWindows();
  if (open.some((w) => w.label === options.label)) {
    await focusWindow(options.label);
    return "focused";
  }
  await createWindow(options);
  return "created";
}
