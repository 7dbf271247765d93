// Around the library list: song files dropped on it are imported, and a batch being read shows
// its progress at the bottom of the list.
import { FileUp, X } from "lucide-react";
import { useState, type ReactNode } from "react";
import { filesRead, songsRead } from "./read/importSummaryText";
import { useControlStore } from "../store/useControlStore";
import { dragHasFiles } from "../batch/droppedFiles";
import { SAVE_AS_PDF_TEXT } from "../pdfImport/importFileKinds";
import { closePresentationNotice, takeLibraryFiles, usePresentationNotice } from "./libraryFiles";
import { droppedSongFiles } from "./songFileSources";
import { ProgressBar } from "../ui/ProgressBar";

const banner = "rounded-xl border border-white/10 bg-[#12151d]/95 px-3 py-2 shadow-lg";

function PdfProgress() {
  const state = useControlStore((s) => s.pdfImport);
  const cancel = useControlStore((s) => s.cancelPdfImport);
  if (!state) return null;
  return (
    <div className={banner} data-pdf-progress="">
      <p className="mb-1.5 flex items-center justify-between gap-2 text-xs text-[#c9cfdb]">
        <span className="min-w-0 truncate">{state.name}</span>
        <span className="flex shrink-0 items-center gap-2 tabular-nums">
          {state.total > 0 ? `page ${state.done} / ${state.total}` : "ouverture…"}
          <button
            type="button"
            className="rounded px-1 text-[#9aa3b5] hover:bg-white/10 hover:text-white"
            onClick={cancel}
          >
            Annuler
          </button>
        </span>
      </p>
      <ProgressBar label="Import du PDF" value={state.done} max={Math.max(1, state.total)} />
    </div>
  );
}

function PresentationNotice() {
  const names = usePresentationNotice((s) => s.names);
  if (names.length === 0) return null;
  return (
    <div role="status" className={`${banner} flex items-start gap-2 border-amber-400/30`}>
      <p className="min-w-0 flex-1 text-xs text-[#e8ebf2]">
        <span className="block truncate font-semibold">{names.join(", ")}</span>
        {SAVE_AS_PDF_TEXT}
      </p>
      <button
        type="button"
        aria-label="Fermer"
        className="rounded p-0.5 text-[#9aa3b5] hover:bg-white/10 hover:text-white"
        onClick={closePresentationNotice}
      >
        <X size={14} aria-hidden />
      </button>
    </div>
  );
}

function ImportProgress() {
  const state = useControlStore((s) => s.songImport);
  if (state?.phase !== "reading") return null;
  // A database's songs, while it is read, say more than its one file.
  const { done, total } = state.songs ?? state;
  return (
    <div className={banner}>
      <p className="mb-1.5 flex justify-between text-xs text-[#c9cfdb]">
        <span>Lecture des chants…</span>
        <span className="tabular-nums">
          {state.songs ? songsRead(done, total) : filesRead(done, total)}
        </span>
      </p>
      <ProgressBar label="Import des chants" value={done} max={total} />
    </div>
  );
}

export function SongImportArea({ children }: { children: ReactNode }) {
  const importSongFiles = useControlStore((s) => s.importSongFiles);
  const importPdf = useControlStore((s) => s.importPdf);
  const [over, setOver] = useState(false);
  return (
    <div
      data-song-drop=""
      className="relative flex min-h-0 flex-1 flex-col"
      onDragOver={(event) => {
        if (!dragHasFiles(event.dataTransfer.types)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = "copy";
        setOver(true);
      }}
      onDragLeave={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setOver(false);
      }}
      onDrop={(event) => {
        if (!dragHasFiles(event.dataTransfer.types)) return;
        event.preventDefault();
        setOver(false);
        void droppedSongFiles(event.dataTransfer).then((dropped) =>
          takeLibraryFiles(dropped, { importSongFiles, importPdf }),
        );
      }}
    >
      {children}
      {over && (
        <div className="pointer-events-none absolute inset-0 grid place-items-center rounded-2xl border-2 border-dashed border-accent bg-accent/10 text-sm font-semibold text-white">
          <span className="flex items-center gap-2">
            <FileUp size={18} aria-hidden />
            Déposez pour importer les chants ou un PDF
          </span>
        </div>
      )}
      <div className="absolute inset-x-2 bottom-2 flex flex-col gap-2">
        <PresentationNotice />
        <PdfProgress />
        <ImportProgress />
      </div>
    </div>
  );
}
