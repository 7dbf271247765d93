// Record identifiers: a random UUID where the engine has a generator (secure contexts), else
// random base-36 digits followed by the time in base 36.

export function newId(): string {
  const cryptoApi = globalThis.crypto as Crypto | undefined;
  if (typeof cryptoApi?.randomUUID === "function") return cryptoApi.randomUUID();
  return fallbackId();
}

export function fallbackId(random: number = Math.random(), now: number = Date.now()): string {
  return random.toString(36).slice(2) + now.toString(36);
}
