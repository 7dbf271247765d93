// Turns the address a volunteer types on the phone into a server base (scheme, host, port,
// nothing after), or a French reason why it cannot be one.
//
// Lenient where the intent is clear: the scheme may be left out (http), the port may be left out
// (8080, the relay's port), and whatever follows the host and port is dropped, so a trailing "/"
// or the whole remote link the control room shows ("…:8080/remote") still gives the base.
// Strict where a stored base would only fail later: an unfinished or malformed host, another
// scheme or a port outside 1–65535 is refused and nothing is stored.

const DEFAULT_RELAY_PORT = 8080;
const MAX_PORT = 65_535;
const MAX_OCTET = 255;

export type ServerAddressResult = { ok: true; base: string } | { ok: false; message: string };

export const addressMessages = {
  empty: "Saisissez l'adresse affichée par la régie, par exemple http://192.168.1.20:8080.",
  scheme: "L'adresse doit commencer par http:// ou https://.",
  incompleteIp:
    "Adresse incomplète : complétez les quatre nombres de l'adresse IP (par exemple http://192.168.1.20).",
  host: "Adresse invalide : saisissez une adresse comme http://192.168.1.20:8080.",
  port: "Port invalide : indiquez un nombre entre 1 et 65535 après les deux-points.",
} as const;

// scheme? host :port? rest — the rest starts with "/", "?" or "#" and is dropped.
const ADDRESS_PATTERN = /^(?:([A-Za-z][A-Za-z0-9+.-]*):\/\/)?([^/?#:]*)(?::([^/?#]*))?([/?#].*)?$/;
const HOST_LABEL = /^[A-Za-z0-9_-]+$/;
const NUMERIC_HOST = /^[\d.]+$/;

function fail(message: string): ServerAddressResult {
  return { ok: false, message };
}

function hostProblem(host: string): string | undefined {
  if (host === "") return addressMessages.host;
  const labels = host.split(".");
  if (NUMERIC_HOST.test(host)) {
    const complete = labels.length === 4 && labels.every((l) => l !== "" && Number(l) <= MAX_OCTET);
    return complete ? undefined : addressMessages.incompleteIp;
  }
  return labels.every((l) => HOST_LABEL.test(l)) ? undefined : addressMessages.host;
}

export function serverBaseFromAddress(typed: string): ServerAddressResult {
  const text = typed.trim();
  if (text === "") return fail(addressMessages.empty);
  const m = ADDRESS_PATTERN.exec(text);
  if (!m) return fail(addressMessages.host);
  const [, rawScheme, host, rawPort] = m;
  const scheme = (rawScheme ?? "http").toLowerCase();
  if (scheme !== "http" && scheme !== "https") return fail(addressMessages.scheme);
  const problem = hostProblem(host);
  if (problem) return fail(problem);
  let port = DEFAULT_RELAY_PORT;
  if (rawPort !== undefined) {
    if (!/^\d{1,5}$/.test(rawPort)) return fail(addressMessages.port);
    port = Number(rawPort);
    if (port < 1 || port > MAX_PORT) return fail(addressMessages.port);
  }
  return { ok: true, base: `${scheme}://${host.toLowerCase()}:${port}` };
}
