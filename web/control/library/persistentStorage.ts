// Asks the browser to keep the library's storage when space runs short (without it, a browser
// may clear the whole database under pressure). Rejects where the engine has no such request.
export async function requestPersistentStorage(): Promise<boolean> {
  const storage = typeof navigator === "undefined" ? undefined : navigator.storage;
  if (!storage?.persist) throw new Error("persistent storage is not offered here");
  if (await storage.persisted?.()) return true;
  return storage.persist();
}
