// Taps answer with a short buzz, so a volunteer in a dark room feels that the press registered.
const TAP_VIBRATION_MS = 12;

function vibrateForTap(): void {
  try {
    navigator.vibrate?.(TAP_VIBRATION_MS);
  } catch {
    // Some engines throw when vibration is blocked; the tap still runs.
  }
}

/** Wraps an action so that it first asks for the tap vibration. */
export function tap(action: () => void): () => void {
  return () => {
    vibrateForTap();
    action();
  };
}
