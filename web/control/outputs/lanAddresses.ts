// The base addresses under which other machines of the network reach the local relay server, and
// the one streaming software on this computer uses.
import { inDesktopHost, isCloudMode } from "../../sync/page/rooms";
import { resolveServerBase } from "../../sync/serverBase";

/** The relay's port when its address names none. */
export const DEFAULT_RELAY_PORT = 8080;
/** The development server's port: there the page's own origin stands for the relay. */
export const DEV_SERVER_PORT = "5173";
const LOOPBACK_HOST = "127.0.0.1";

export type PageEnv = { serverBase: string; pageHref: string; inHost: boolean };

function currentEnv(): PageEnv {
  return { serverBase: resolveServerBase(), pageHref: location.href, inHost: inDesktopHost() };
}

function explicitPort(address: string): string {
  try {
    return new URL(address).port;
  } catch {
    return "";
  }
}

/** The fields of an "/api/info" answer, or nothing when one is missing or of the wrong kind. */
export function readRelayInfo(body: unknown): { port: number; addresses: string[] } | undefined {
  if (!body || typeof body !== "object") return undefined;
  const { port, addresses } = body as Record<string, unknown>;
  if (typeof port !== "number" || !Number.isInteger(port) || !Array.isArray(addresses)) {
    return undefined;
  }
  return {
    port,
    addresses: addresses.filter((a): a is string => typeof a === "string" && a !== ""),
  };
}

/** An IPv6 address goes in brackets in a link, "http://[fd00::2]:8080". */
function linkHost(address: string): string {
  return address.includes(":") && !address.startsWith("[") ? `[${address}]` : address;
}

/** "http://<address>:<port>" for each address of the answer, in its order. */
export function lanBases(info: { port: number; addresses: string[] }, env: PageEnv): string[] {
  const pagePort = env.inHost ? "" : explicitPort(env.pageHref);
  const port = pagePort || explicitPort(env.serverBase) || String(info.port);
  return info.addresses.map((address) => `http://${linkHost(address)}:${port}`);
}

/**
 * Asks the relay for its addresses once (no retry): any failure gives an empty list. In a cloud
 * room the page's own origin is the one address.
 */
export async function lanAddresses(fetchInfo: typeof fetch = fetch): Promise<string[]> {
  if (isCloudMode()) return [location.origin];
  const env = currentEnv();
  try {
    const response = await fetchInfo(`${env.serverBase}/api/info`);
    if (!response.ok) return [];
    const info = readRelayInfo(await response.json());
    return info ? lanBases(info, env) : [];
  } catch {
    return [];
  }
}

/**
 * The base for streaming software on this computer: the relay on the loopback address (its port
 * when the page's server base names one), or the page's origin under the development server.
 */
export function thisComputerBase(env: PageEnv = currentEnv()): string {
  const page = new URL(env.pageHref);
  if (!env.inHost && page.port === DEV_SERVER_PORT) return page.origin;
  return `http://${LOOPBACK_HOST}:${explicitPort(env.serverBase) || DEFAULT_RELAY_PORT}`;
}
