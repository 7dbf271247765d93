// The summary of a song import: every refused file with its reason, what the library already held
// (with a way to take it anyway), then what came in.
import { CircleCheck, CopyPlus, FileWarning, Music, TriangleAlert } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import { DialogFrame } from "../ui/DialogFrame";
import type { FailedFile, ImportedEntry } from "./read/planSongImport";
import {
  duplicatesFound,
  filesRefused,
  songsImported,
  summaryLine,
} from "./read/importSummaryText";
import { songImportMessages } from "./read/songImportMessages";
import { useControlStore } from "../store/useControlStore";
import { VirtualRows } from "../ui/VirtualRows";
import { MAX_DROPPED_FILES } from "./songFileSources";

const SONG_ROW_PX = 32;
const FAILED_ROW_PX = 44;
/** A list taller than this scrolls; only its visible rows are drawn (an import may be 500 files). */
const LIST_MAX_PX = 224;

function Section<T>({
  title,
  icon,
  note,
  shown,
  rows,
  rowHeight,
  rowKey,
  renderRow,
}: {
  title: string;
  icon: ReactNode;
  note?: string;
  /** False while the dialog's frame is first laid out: the list's room is kept, empty. */
  shown: boolean;
  rows: readonly T[];
  rowHeight: number;
  rowKey: (row: T) => string;
  renderRow: (row: T) => ReactNode;
}) {
  if (!rows.length) return null;
  return (
    <section className="mb-5 last:mb-0" aria-label={title}>
      <h3 className="mb-1 flex items-center gap-2 text-sm font-semibold text-white">
        {icon}
        {title}
      </h3>
      {note && <p className="mb-2 text-xs text-[#9aa3b5]">{note}</p>}
      <div
        className="flex flex-col overflow-hidden rounded-xl border border-white/8 bg-black/20 text-sm"
        style={{ height: Math.min(rows.length * rowHeight, LIST_MAX_PX) + 2 }}
      >
        {shown && (
          <VirtualRows
            label={title}
            rows={rows}
            rowHeight={rowHeight}
            rowKey={rowKey}
            renderRow={renderRow}
            resetKey=""
          />
        )}
      </div>
    </section>
  );
}

function SongRow({ entry }: { entry: ImportedEntry }) {
  return (
    <div className="flex h-full items-center justify-between gap-3 border-b border-white/5 px-3">
      <span className="min-w-0 truncate text-[#e8ebf2]">{entry.item.title}</span>
      <span className="min-w-0 shrink truncate text-xs text-[#7b849a]" title={entry.file}>
        {entry.file}
      </span>
    </div>
  );
}

function FailedRow({ entry }: { entry: FailedFile }) {
  return (
    <div className="flex h-full flex-col justify-center border-b border-white/5 px-3">
      <span className="truncate text-[#e8ebf2]">{entry.file}</span>
      <span className="truncate text-xs text-amber-300" title={entry.reason}>
        {entry.reason}
      </span>
    </div>
  );
}

const songKey = (entry: ImportedEntry) => entry.item.id;

/**
 * The lists come one task after the frame: opening a dialog restyles the whole room, and the
 * two together would hold the page longer than a frame's worth of work.
 */
function useAfterFirstTask(): boolean {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setReady(true), 0);
    return () => clearTimeout(timer);
  }, []);
  return ready;
}

export default function SongImportDialog() {
  const listsShown = useAfterFirstTask();
  const state = useControlStore((s) => s.songImport);
  const open = useControlStore((s) => s.open);
  const importDuplicates = useControlStore((s) => s.importDuplicates);
  if (state?.phase !== "done") return null;
  const { imported, duplicates, failed, writeFailed, leftOut } = state.summary;
  // Two files may share a name (from two dropped folders): rows are told apart by position.
  const failedKeys = new Map(failed.map((entry, i) => [entry, String(i)]));

  return (
    <DialogFrame
      title="Import des chants"
      subtitle={summaryLine(imported.length, duplicates.length, failed.length)}
      icon={Music}
      footer={
        <>
          {duplicates.length > 0 && (
            <button type="button" className="btn-soft" onClick={() => void importDuplicates()}>
              <CopyPlus size={16} aria-hidden />
              Importer quand même
            </button>
          )}
          <button type="button" className="btn-primary" onClick={() => open(null)}>
            Terminé
          </button>
        </>
      }
    >
      {writeFailed && (
        <p
          role="alert"
          className="mb-4 flex items-center gap-2 rounded-xl border border-amber-400/30 bg-amber-400/10 px-3 py-2 text-sm text-amber-300"
        >
          <TriangleAlert size={16} aria-hidden />
          L'enregistrement dans la bibliothèque a échoué : aucun chant n'a été importé.
        </p>
      )}
      {leftOut !== undefined && leftOut > 0 && (
        <p
          role="status"
          className="mb-4 flex items-center gap-2 rounded-xl border border-amber-400/30 bg-amber-400/10 px-3 py-2 text-sm text-amber-300"
        >
          <TriangleAlert size={16} aria-hidden />
          {songImportMessages.filesLeftOut(leftOut, MAX_DROPPED_FILES)}
        </p>
      )}
      <Section
        title={filesRefused(failed.length)}
        icon={<FileWarning size={16} className="text-amber-400" aria-hidden />}
        shown={listsShown}
        rows={failed}
        rowHeight={FAILED_ROW_PX}
        rowKey={(entry) => failedKeys.get(entry) ?? entry.file}
        renderRow={(entry) => <FailedRow entry={entry} />}
      />
      <Section
        title={duplicatesFound(duplicates.length)}
        icon={<CopyPlus size={16} className="text-accent2" aria-hidden />}
        note="Même titre et mêmes premières lignes qu'un chant de la bibliothèque ou de ce même import : laissés de côté."
        shown={listsShown}
        rows={duplicates}
        rowHeight={SONG_ROW_PX}
        rowKey={songKey}
        renderRow={(entry) => <SongRow entry={entry} />}
      />
      <Section
        title={songsImported(imported.length)}
        icon={<CircleCheck size={16} className="text-emerald-400" aria-hidden />}
        shown={listsShown}
        rows={imported}
        rowHeight={SONG_ROW_PX}
        rowKey={songKey}
        renderRow={(entry) => <SongRow entry={entry} />}
      />
    </DialogFrame>
  );
}
