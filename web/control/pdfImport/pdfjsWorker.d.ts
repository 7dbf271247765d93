// pdf.js's worker module, loaded into our own worker so that it parses on that thread.
declare module "pdfjs-dist/build/pdf.worker.min.mjs" {
  export const WorkerMessageHandler: unknown;
}
