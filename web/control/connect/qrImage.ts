// The QR symbol of a link as a PNG data address. The encoder is loaded on first use, so the
// control room's first load does not carry it.

const QR_OPTIONS = {
  errorCorrectionLevel: "M",
  /** Quiet zone, in modules. */
  margin: 1,
  /** Image width, in pixels. */
  width: 560,
  color: { dark: "#0b0d12", light: "#ffffff" },
} as const;

export async function qrImage(link: string): Promise<string> {
  const { toDataURL } = await import("qrcode");
  return toDataURL(link, { ...QR_OPTIONS, type: "image/png" });
}

/**
 * Runs one encoding at a time as far as the result goes: only the newest request may deliver, so
 * an encoding that finishes after a later link was chosen never replaces that link's image.
 * A failed encoding delivers nothing.
 */
export function latestOnly<T>(deliver: (value: T) => void) {
  let generation = 0;
  return {
    run(work: () => Promise<T>): void {
      const mine = ++generation;
      work().then(
        (value) => {
          if (mine === generation) deliver(value);
        },
        () => {},
      );
    },
    /** Drops whatever is still running. */
    cancel(): void {
      generation++;
    },
  };
}
