import { describe, expect, it } from "vitest";
import type { MediaRecord } from "../library/records";
import type { UploadTarget } from "./refusalText";
import {
  UNREACHABLE_TEXT,
  uploadBatch,
  type FileState,
  type SendOutcome,
  type UploadFile,
} from "./uploadBatch";

const png = (name: string): UploadFile => ({ name, type: "image/png" });
const mp4 = (name: string): UploadFile => ({ name, type: "video/mp4" });

/** Runs a batch whose relay answers each file by its name, from `answers`. */
async function run(
  files: UploadFile[],
  answers: Record<string, SendOutcome>,
  options: { storeFails?: boolean; target?: UploadTarget } = {},
) {
  const sent: string[] = [];
  const stored: MediaRecord[] = [];
  const warnings: string[] = [];
  const states: Array<[number, FileState]> = [];
  let id = 0;
  const added = await uploadBatch(files, {
    send: async (file, onProgress) => {
      sent.push(file.name);
      onProgress(0.5);
      if (file.name.startsWith("throws")) throw new TypeError("Failed to send");
      return answers[file.name] ?? { kind: "stored", url: `/media/${file.name}` };
    },
    addMedia: async (record) => {
      if (options.storeFails) return false;
      stored.push(record);
      return true;
    },
    warn: (text) => warnings.push(text),
    newId: () => `id-${++id}`,
    now: () => 1_000 + id,
    target: options.target ?? "local",
    onFileState: (i, state) => states.push([i, state]),
  });
  return { sent, stored, warnings, states, added };
}

describe("uploadBatch", () => {
  it("adds a record per stored file in the chosen order; a refusal is reported and the next goes", async () => {
    const { sent, stored, warnings, added } = await run(
      [png("croix.png"), png("notes.txt"), mp4("boucle.mp4")],
      { "notes.txt": { kind: "refused", status: 415 } },
    );
    expect(sent).toEqual(["croix.png", "notes.txt", "boucle.mp4"]);
    expect(stored).toEqual([
      { id: "id-1", name: "croix.png", url: "/media/croix.png", type: "image", createdAt: 1_001 },
      { id: "id-2", name: "boucle.mp4", url: "/media/boucle.mp4", type: "video", createdAt: 1_002 },
    ]);
    expect(added).toEqual(stored);
    expect(warnings).toEqual([
      "notes.txt : format non pris en charge (PNG, JPG, WebP, GIF, MP4, WebM, MOV)",
    ]);
  });

  it("reports every refusal in turn, so that the last one stays shown", async () => {
    const { warnings, stored } = await run(
      [png("a.png"), png("b.png"), png("c.png")],
      {
        "a.png": { kind: "refused", status: 413 },
        "b.png": { kind: "refused", status: 503 },
        "c.png": { kind: "refused", status: 415 },
      },
      { target: "cloud" },
    );
    expect(stored).toEqual([]);
    expect(warnings).toEqual([
      "a.png : trop lourd (en cloud : 95 Mo par fichier, 500 Mo par espace)",
      "b.png : envoi impossible (503)",
      "c.png : format non pris en charge (PNG, JPG, WebP, GIF, MP4, WebM, MOV)",
    ]);
  });

  it("stops at an unreachable relay and skips the files left", async () => {
    const { sent, stored, warnings, states } = await run(
      [png("a.png"), png("b.png"), png("c.png")],
      { "b.png": { kind: "unreachable" } },
    );
    expect(sent).toEqual(["a.png", "b.png"]);
    expect(stored.map((r) => r.name)).toEqual(["a.png"]);
    expect(warnings).toEqual([UNREACHABLE_TEXT]);
    expect(states.filter(([, s]) => s === "skipped").map(([i]) => i)).toEqual([1, 2]);
  });

  it("takes a send that fails outright for an unreachable relay", async () => {
    const { sent, warnings } = await run([png("throws.png"), png("b.png")], {});
    expect(sent).toEqual(["throws.png"]);
    expect(warnings).toEqual([UNREACHABLE_TEXT]);
  });

  it("stops when a record cannot be stored", async () => {
    const { sent, warnings, added } = await run(
      [png("a.png"), png("b.png")],
      {},
      { storeFails: true },
    );
    expect(sent).toEqual(["a.png"]);
    expect(added).toEqual([]);
    expect(warnings).toEqual([UNREACHABLE_TEXT]);
  });

  it("uploads the same file chosen twice twice, as two records", async () => {
    const { stored } = await run([png("croix.png"), png("croix.png")], {});
    expect(stored.map((r) => [r.id, r.name])).toEqual([
      ["id-1", "croix.png"],
      ["id-2", "croix.png"],
    ]);
  });
});
