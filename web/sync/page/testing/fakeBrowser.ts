// A minimal browser environment for shell tests that run in Node: address, storages and the
// cloud-mode marker, each replaceable per test.
import { vi } from "vitest";

export class MemoryStorage implements Storage {
  private data = new Map<string, string>();
  failWrites = false;
  get length() {
    return this.data.size;
  }
  clear() {
    this.data.clear();
  }
  getItem(key: string) {
    return this.data.has(key) ? this.data.get(key)! : null;
  }
  key(index: number) {
    return [...this.data.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.data.delete(key);
  }
  setItem(key: string, value: string) {
    if (this.failWrites) throw new DOMException("quota", "QuotaExceededError");
    this.data.set(key, String(value));
  }
}

export type FakeBrowser = { local: MemoryStorage; session: MemoryStorage };

/** Installs `location`, `localStorage`, `sessionStorage` and `document` for one test. */
export function fakeBrowser(href: string, options: { cloud?: boolean } = {}): FakeBrowser {
  const url = new URL(href);
  const local = new MemoryStorage();
  const session = new MemoryStorage();
  vi.stubGlobal("location", {
    href: url.href,
    origin: url.origin,
    pathname: url.pathname,
    search: url.search,
    hash: url.hash,
  });
  vi.stubGlobal("localStorage", local);
  vi.stubGlobal("sessionStorage", session);
  vi.stubGlobal("document", {
    querySelector: (selector: string) =>
      options.cloud && selector === 'meta[name="tavelunelive-mode"]'
        ? { getAttribute: (name: string) => (name === "content" ? "cloud" : null) }
        : null,
  });
  return { local, session };
}
