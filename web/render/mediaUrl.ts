// Where a background's picture or video is loaded from.
import { resolveServerBase } from "../sync/serverBase";

const RELAY_MEDIA_PREFIX = "/media/";

/** Files stored by the relay are fetched from the page's server; other addresses are kept. */
export function mediaUrl(address: string): string {
  return address.startsWith(RELAY_MEDIA_PREFIX) ? resolveServerBase() + address : address;
}
