// Around the library list: song files dropped on it are imported, and a batch being read shows
// its progress at the bottom of the list.
import { FileUp } from "lucide-react";
import { useState, type ReactNode } from "react";
import { filesRead, songsRead } from "./read/importSummaryText";
import { useControlStore } from "../store/useControlStore";
import { dragHasFiles } from "../batch/droppedFiles";
import { droppedSongFiles } from "./songFileSources";
import { ProgressBar } from "../ui/ProgressBar";

function ImportProgress() {
  const state = useControlStore((s) => s.songImport);
  if (state?.phase !== "reading") return null;
  // A database's songs, while it is read, say more than its one file.
  const { done, total } = state.songs ?? state;
  return (
    <div className="absolute inset-x-2 bottom-2 rounded-xl border border-white/10 bg-[#12151d]/95 px-3 py-2 shadow-lg">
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
        void droppedSongFiles(event.dataTransfer).then(({ files, leftOut }) => {
          if (files.length) void importSongFiles(files, leftOut);
        });
      }}
    >
      {children}
      {over && (
        <div className="pointer-events-none absolute inset-0 grid place-items-center rounded-2xl border-2 border-dashed border-accent bg-accent/10 text-sm font-semibold text-white">
          <span className="flex items-center gap-2">
            <FileUp size={18} aria-hidden />
            Déposez pour importer les chants
          </span>
        </div>
      )}
      <ImportProgress />
    </div>
  );
}
