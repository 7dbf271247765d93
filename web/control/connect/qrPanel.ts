// What the white panel of "Connecter un mobile" shows.

export type QrPanel = "loading" | "image" | "unreachable";

/**
 * The image shown is the current link's; only when that link's encoding failed does the previous
 * image stay. While the addresses load or the image is being made: the spinner.
 */
export function qrPanel(view: {
  addressesLoaded: boolean;
  link: string | null;
  /** The link of the image at hand, if any. */
  imageLink: string | null;
  failedLink: string | null;
}): QrPanel {
  if (!view.addressesLoaded) return "loading";
  if (view.link === null) return "unreachable";
  if (view.imageLink === view.link) return "image";
  if (view.failedLink === view.link) return view.imageLink === null ? "unreachable" : "image";
  return "loading";
}
