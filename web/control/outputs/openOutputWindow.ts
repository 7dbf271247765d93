// Opens an output page in a window of its own: a window of the desktop host inside it, a browser
// pop-up elsewhere. One window per kind, so opening a kind again reaches the same window.
import { inDesktopHost, isCloudMode, roleLink, type OutputKind } from "../../shell/rooms";
import { resolveServerBase } from "../../sync/serverBase";
import { outputTitle } from "../../outputs/outputKinds";

const WINDOW_WIDTH = 1280;
const WINDOW_HEIGHT = 720;

export function outputAddress(kind: OutputKind): string {
  const path = `/output/${kind}`;
  return isCloudMode() ? roleLink("view", path) : resolveServerBase() + path;
}

export function openOutputWindow(kind: OutputKind): void {
  const url = outputAddress(kind);
  if (!inDesktopHost()) {
    window.open(url, `tavelunelive-${kind}`, `popup,width=${WINDOW_WIDTH},height=${WINDOW_HEIGHT}`);
    return;
  }
  // The host's window module is loaded on first use; a refusal is not the operator's concern.
  void import("../../shell/hostWindows")
    .then(({ openOrFocusWindow }) =>
      openOrFocusWindow({
        label: `output-${kind}`,
        url,
        title: outputTitle(kind),
        width: WINDOW_WIDTH,
        height: WINDOW_HEIGHT,
        decorations: kind !== "main",
        backgroundColor: "#000000",
      }),
    )
    .catch(() => {});
}
