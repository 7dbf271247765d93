// Opens an output page in a window of its own: a window of the desktop host inside it, a browser
// pop-up elsewhere. One window per kind, so opening a kind again reaches the window already open.
import type { NewHostWindow } from "../../sync/page/hostWindows";
import { inDesktopHost, type OutputKind } from "../../sync/page/rooms";
import { outputAddress } from "./outputAddress";
import { outputKindTitle } from "./outputKindLabels";

/** Inner size of a new output window, in logical pixels. */
export const OUTPUT_WINDOW_WIDTH_PX = 1280;
export const OUTPUT_WINDOW_HEIGHT_PX = 720;
/** Shown until the output page paints. */
export const OUTPUT_WINDOW_BACKGROUND = "#000000";

export function outputWindowOptions(kind: OutputKind): NewHostWindow {
  return {
    label: `output-${kind}`,
    url: outputAddress(kind),
    title: `TaveluneLive — ${outputKindTitle(kind)}`,
    width: OUTPUT_WINDOW_WIDTH_PX,
    height: OUTPUT_WINDOW_HEIGHT_PX,
    // The projection goes full screen on a projector: no title bar or frame to hide.
    decorations: kind !== "main",
    backgroundColor: OUTPUT_WINDOW_BACKGROUND,
  };
}

export function popupName(kind: OutputKind): string {
  return `tavelunelive-${kind}`;
}

export const POPUP_FEATURES = `popup,width=${OUTPUT_WINDOW_WIDTH_PX},height=${OUTPUT_WINDOW_HEIGHT_PX}`;

// Opening is serialised, so a quick double click finds the window the first click created
// instead of racing it.
let pending: Promise<void> = Promise.resolve();

/** Opens or focuses the window of that kind; a refusal by the host is not reported. */
export function openOutputWindow(kind: OutputKind): void {
  if (!inDesktopHost()) return openPopup(kind);
  pending = pending.then(async () => {
    try {
      const { openOrFocusWindow } = await import("../../sync/page/hostWindows");
      await openOrFocusWindow(outputWindowOptions(kind));
    } catch {
      // The operator can still use the addresses of the "Sorties" dialog.
    }
  });
}

/**
 * The pop-up of that kind: a new one loads the page; one already open is only brought forward,
 * so a projector showing the output is never reloaded. A blocked pop-up opens nothing.
 */
function openPopup(kind: OutputKind): void {
  const popup = window.open("", popupName(kind), POPUP_FEATURES);
  if (!popup) return;
  let blank = false;
  try {
    blank = popup.location.href === "about:blank";
  } catch {
    // Another origin's page is loaded there: it is our output page.
  }
  if (blank) popup.location.href = outputAddress(kind);
  else popup.focus();
}
