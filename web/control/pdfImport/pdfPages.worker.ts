// The PDF worker: reads a document with pdf.js, draws each page once on an offscreen canvas at
// the stage's size and sends the picture to the relay, away from the room's thread. One document
// per worker.

import { getDocument, VerbosityLevel, type PDFDocumentProxy } from "pdfjs-dist";
import * as pdfjsWorker from "pdfjs-dist/build/pdf.worker.min.mjs";
import { pageSizeOnStage } from "./pageSize";
import type { PdfFailure, PdfPagesMessage, PdfPagesRequest } from "./pdfPagesJob";
import { binaryDataUrl } from "./pdfBinaryData";
import { OffscreenCanvasFactory, NoFilterFactory } from "./offscreenFactories";

// pdf.js parses in this same thread instead of starting a worker of its own.
(globalThis as { pdfjsWorker?: unknown }).pdfjsWorker = pdfjsWorker;

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<PdfPagesRequest>) => void) | null;
  postMessage(message: PdfPagesMessage): void;
};

/** Sharp enough for text on a projector, a fraction of the size of a lossless picture. */
const JPEG_QUALITY = 0.9;

/** The fonts and decoders pdf.js asks for by file name, served from the build's own assets. */
class BundledBinaryData {
  async fetch({ filename }: { kind: string; filename: string }): Promise<Uint8Array> {
    const url = binaryDataUrl(filename);
    if (!url) throw new Error(`${filename}: not bundled`);
    const answer = await fetch(url);
    if (!answer.ok) throw new Error(`${filename}: ${answer.status}`);
    return new Uint8Array(await answer.arrayBuffer());
  }
}

class Failed extends Error {
  constructor(readonly failure: PdfFailure) {
    super(failure.kind);
  }
}

async function store(picture: Blob, page: number, upload: PdfPagesRequest["upload"]) {
  let answer: Response;
  try {
    answer = await fetch(upload.url, {
      method: "POST",
      headers: { ...upload.headers, "content-type": picture.type },
      body: picture,
    });
  } catch {
    throw new Failed({ kind: "unreachable" });
  }
  if (!answer.ok) throw new Failed({ kind: "refused", page, status: answer.status });
  const body = (await answer.json().catch(() => null)) as { url?: unknown } | null;
  if (typeof body?.url !== "string" || body.url === "") throw new Failed({ kind: "unreachable" });
  return body.url;
}

async function open(file: File): Promise<PDFDocumentProxy> {
  try {
    return await getDocument({
      data: new Uint8Array(await file.arrayBuffer()),
      CanvasFactory: OffscreenCanvasFactory,
      FilterFactory: NoFilterFactory,
      BinaryDataFactory: BundledBinaryData,
      // Asked of the factory above; pdf.js only needs to know there is somewhere to ask.
      standardFontDataUrl: "bundled:/",
      wasmUrl: "bundled:/",
      // No document in a worker: glyphs are drawn as paths.
      disableFontFace: true,
      useSystemFonts: false,
      isEvalSupported: false,
      // Its warning that it parses without a worker of its own is this file's very design.
      verbosity: VerbosityLevel.ERRORS,
    }).promise;
  } catch (error) {
    const name = (error as { name?: string }).name;
    throw new Failed({ kind: name === "PasswordException" ? "password" : "unreadable" });
  }
}

async function run({ file, upload }: PdfPagesRequest): Promise<void> {
  const pdf = await open(file);
  if (pdf.numPages === 0) throw new Failed({ kind: "empty" });
  scope.postMessage({ type: "total", pages: pdf.numPages });
  for (let number = 1; number <= pdf.numPages; number++) {
    let picture: Blob;
    try {
      const page = await pdf.getPage(number);
      const natural = page.getViewport({ scale: 1 });
      const size = pageSizeOnStage(natural.width, natural.height);
      const canvas = new OffscreenCanvas(size.width, size.height);
      const context = canvas.getContext("2d")!;
      await page.render({
        canvas: null,
        canvasContext: context as unknown as CanvasRenderingContext2D,
        viewport: page.getViewport({ scale: size.scale }),
      }).promise;
      page.cleanup();
      picture = await canvas.convertToBlob({ type: "image/jpeg", quality: JPEG_QUALITY });
    } catch {
      throw new Failed({ kind: "unreadable" });
    }
    const url = await store(picture, number, upload);
    scope.postMessage({ type: "page", index: number - 1, url });
  }
  await pdf.destroy();
}

scope.onmessage = (event) => {
  run(event.data).catch((error: unknown) => {
    const failure = error instanceof Failed ? error.failure : { kind: "unreadable" as const };
    scope.postMessage({ type: "failed", failure });
  });
};
