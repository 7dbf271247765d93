// A PDF made into a programme item over a real (in-memory) library, the page drawing faked: the
// item's slides in page order, kept after a restart; failures and a cancel leave nothing.

import { afterEach, describe, expect, it } from "vitest";
import type { ImportPdfPages, PdfPagesOutcome } from "../pdfImport/importPdfPages";
import { closeRooms, openRoom } from "./testing/openRoom";

afterEach(() => closeRooms());

const pdf = new File(["%PDF-1.7"], "Plan du sermon.pdf", { type: "application/pdf" });

/** Pages that "draw" one by one, reporting each, then give `outcome`. */
function drawn(outcome: PdfPagesOutcome, seen: unknown[] = []): ImportPdfPages {
  return async (_file, onProgress) => {
    const total = "urls" in outcome ? outcome.urls.length : 2;
    for (let done = 0; done <= total; done++) {
      onProgress({ done, total });
      seen.push({ done, total });
    }
    return outcome;
  };
}

async function onlineRoom(importPdfPages: ImportPdfPages) {
  const room = await openRoom({ deps: { importPdfPages } });
  room.sync.setStatus("online", 1);
  return room;
}

describe("importPdf", () => {
  it("adds one item, a slide per page in order, to the programme, kept by the library", async () => {
    const urls = ["/media/p1.jpg", "/media/p2.jpg", "/media/p3.jpg"];
    const progress: { done: number; total: number }[] = [];
    const room = await onlineRoom(async (file, onProgress) => {
      await drawn({ urls })(file, (p) => {
        onProgress(p);
        progress.push(room.state().pdfImport!);
      });
      return { urls };
    });
    const before = room.state().programme.itemIds.length;

    expect(await room.state().importPdf(pdf)).toBe(true);

    const { programme, items, pdfImport, toast } = room.state();
    expect(progress.at(-1)).toEqual({ name: "Plan du sermon.pdf", done: 3, total: 3 });
    expect(pdfImport).toBeNull();
    expect(programme.itemIds).toHaveLength(before + 1);
    const item = items[programme.itemIds.at(-1)!];
    expect(item.kind).toBe("media");
    expect(item.title).toBe("Plan du sermon");
    expect(item.slides.map((s) => [s.kind, s.label, s.media?.url, s.media?.fit])).toEqual([
      ["media", "Page 1", "/media/p1.jpg", "fit"],
      ["media", "Page 2", "/media/p2.jpg", "fit"],
      ["media", "Page 3", "/media/p3.jpg", "fit"],
    ]);
    expect(toast?.text).toBe("« Plan du sermon » ajouté au programme : 3 pages");
    // Read back as a restart reads it.
    expect((await room.db.allItems()).find((i) => i.id === item.id)?.slides).toEqual(item.slides);
  });

  it.each<{ note: string; outcome: PdfPagesOutcome; toast: string | null }>([
    {
      note: "a protected document",
      outcome: { failure: { kind: "password" } },
      toast: "Plan du sermon.pdf : PDF protégé par un mot de passe",
    },
    {
      note: "a damaged document",
      outcome: { failure: { kind: "unreadable" } },
      toast: "Plan du sermon.pdf : PDF illisible ou endommagé.",
    },
    {
      note: "a page the cloud space has no room for",
      outcome: { failure: { kind: "refused", page: 2, status: 413 } },
      toast: "Plan du sermon.pdf : page 2 refusée, trop lourde ou espace plein",
    },
    {
      note: "the relay gone mid-way",
      outcome: { failure: { kind: "unreachable" } },
      toast: "Serveur local injoignable",
    },
    {
      note: "a cancel, which says nothing",
      outcome: { failure: { kind: "cancelled" } },
      toast: null,
    },
  ])("$note adds nothing", async ({ outcome, toast }) => {
    const room = await onlineRoom(drawn(outcome));
    const { programme, items } = room.state();
    expect(await room.state().importPdf(pdf)).toBe(false);
    expect(room.state().programme).toBe(programme);
    expect(room.state().items).toBe(items);
    expect(room.state().pdfImport).toBeNull();
    if (toast === null) expect(room.state().toast).toBeNull();
    else
      expect(room.state().toast).toMatchObject({
        tone: "warn",
        text: expect.stringContaining(toast),
      });
  });

  it("is refused while the relay is away, and while another document is being drawn", async () => {
    let release: (outcome: PdfPagesOutcome) => void = () => {};
    const room = await openRoom({
      deps: { importPdfPages: () => new Promise((resolve) => (release = resolve)) },
    });
    expect(await room.state().importPdf(pdf)).toBe(false);
    expect(room.state().toast?.text).toContain("Démarrez le serveur local pour importer un PDF");

    room.sync.setStatus("online", 1);
    const first = room.state().importPdf(pdf);
    expect(room.state().pdfImport).toEqual({ name: "Plan du sermon.pdf", done: 0, total: 0 });
    expect(await room.state().importPdf(pdf)).toBe(false);
    expect(room.state().toast?.text).toContain("déjà en cours");
    release({ urls: ["/media/a.jpg"] });
    expect(await first).toBe(true);
  });

  it("cancelPdfImport stops the drawing through its signal", async () => {
    const room = await onlineRoom(
      (_file, _progress, signal) =>
        new Promise((resolve) =>
          signal?.addEventListener("abort", () => resolve({ failure: { kind: "cancelled" } })),
        ),
    );
    const running = room.state().importPdf(pdf);
    room.state().cancelPdfImport();
    expect(await running).toBe(false);
    expect(room.state().pdfImport).toBeNull();
  });
});
