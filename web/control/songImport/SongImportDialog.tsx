// The summary of a song import: what came in, what the library already held (with a way to take
// it anyway), and every refused file with its reason.
import { CircleCheck, CopyPlus, FileWarning, Music, TriangleAlert } from "lucide-react";
import type { ReactNode } from "react";
import { DialogFrame } from "../dialogs/DialogFrame";
import {
  duplicatesFound,
  filesRefused,
  songsImported,
  summaryLine,
} from "../library/import/importSummaryText";
import { useControlStore } from "../library/useControlStore";

function Section({
  title,
  icon,
  note,
  children,
}: {
  title: string;
  icon: ReactNode;
  note?: string;
  children: ReactNode;
}) {
  return (
    <section className="mb-5 last:mb-0" aria-label={title}>
      <h3 className="mb-1 flex items-center gap-2 text-sm font-semibold text-white">
        {icon}
        {title}
      </h3>
      {note && <p className="mb-2 text-xs text-[#9aa3b5]">{note}</p>}
      <ul className="max-h-56 overflow-y-auto rounded-xl border border-white/8 bg-black/20 text-sm">
        {children}
      </ul>
    </section>
  );
}

function Row({ main, detail }: { main: string; detail: string }) {
  return (
    <li className="flex items-baseline justify-between gap-3 border-b border-white/5 px-3 py-1.5 last:border-b-0">
      <span className="min-w-0 truncate text-[#e8ebf2]">{main}</span>
      <span className="min-w-0 shrink truncate text-xs text-[#7b849a]" title={detail}>
        {detail}
      </span>
    </li>
  );
}

export default function SongImportDialog() {
  const state = useControlStore((s) => s.songImport);
  const open = useControlStore((s) => s.open);
  const importDuplicates = useControlStore((s) => s.importDuplicates);
  if (state?.phase !== "done") return null;
  const { imported, duplicates, failed, writeFailed } = state.summary;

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
            Fermer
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
      {imported.length > 0 && (
        <Section
          title={songsImported(imported.length)}
          icon={<CircleCheck size={16} className="text-emerald-400" aria-hidden />}
        >
          {imported.map((entry) => (
            <Row key={entry.item.id} main={entry.item.title} detail={entry.file} />
          ))}
        </Section>
      )}
      {duplicates.length > 0 && (
        <Section
          title={duplicatesFound(duplicates.length)}
          icon={<CopyPlus size={16} className="text-accent2" aria-hidden />}
          note="Même titre et mêmes premières lignes qu'un chant déjà présent : non importés."
        >
          {duplicates.map((entry) => (
            <Row key={entry.item.id} main={entry.item.title} detail={entry.file} />
          ))}
        </Section>
      )}
      {failed.length > 0 && (
        <Section
          title={filesRefused(failed.length)}
          icon={<FileWarning size={16} className="text-amber-400" aria-hidden />}
        >
          {failed.map((entry, i) => (
            <li key={i} className="border-b border-white/5 px-3 py-1.5 last:border-b-0">
              <span className="block truncate text-[#e8ebf2]">{entry.file}</span>
              <span className="block text-xs text-amber-300">{entry.reason}</span>
            </li>
          ))}
        </Section>
      )}
    </DialogFrame>
  );
}
