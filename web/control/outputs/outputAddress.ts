// The address of an output page, or of the phone remote, as other screens open it.
import { isCloudMode, roleLink, type OutputKind } from "../../sync/page/rooms";
import { resolveServerBase } from "../../sync/serverBase";

/**
 * The output kinds, plus the phone remote and the follow page, which are never opened as
 * windows.
 */
export type LinkTarget = OutputKind | "remote" | "follow";

export function linkPath(target: LinkTarget): string {
  return target === "remote" || target === "follow" ? `/${target}` : `/output/${target}`;
}

/**
 * Absolute address of the page. In a cloud room it is the room link carrying the key of the
 * page's role (remote or read-only view) and `base` is ignored; otherwise `base` (by default the
 * page's server base) followed by the path, so that inside the desktop host output windows load
 * from the local relay rather than from the embedded files.
 */
export function outputAddress(target: LinkTarget, base?: string): string {
  const path = linkPath(target);
  if (isCloudMode()) return roleLink(target === "remote" ? "remote" : "view", path);
  return (base ?? resolveServerBase()) + path;
}
