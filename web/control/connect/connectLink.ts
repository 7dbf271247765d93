// The link a phone scans: the remote, the stage display or the follow page, on the chosen network
// address.
import { outputAddress } from "../outputs/outputAddress";

export type ConnectTarget = "remote" | "stage" | "follow";

/** Nothing while the addresses load or when there is none. */
export function connectLink(
  addresses: readonly string[] | null,
  index: number,
  target: ConnectTarget,
): string | null {
  const base = addresses?.[index];
  if (base === undefined) return null;
  return outputAddress(target, base);
}
