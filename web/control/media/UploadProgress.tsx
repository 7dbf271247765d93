// One line per file of the upload in progress, with the share of its bytes sent so far.
import { ProgressBar } from "../ui/ProgressBar";
import { useUploads, type UploadRow } from "./uploads";

const MEGABYTE = 1024 * 1024;

const stateText: Record<Exclude<UploadRow["state"], "sending">, string> = {
  waiting: "En attente",
  added: "Ajouté",
  refused: "Refusé",
  skipped: "Annulé",
};

function size(bytes: number): string {
  const mb = bytes / MEGABYTE;
  return `${mb < 10 ? mb.toFixed(1).replace(".", ",") : Math.round(mb)} Mo`;
}

export function UploadProgress() {
  const rows = useUploads((s) => s.rows);
  if (rows.length === 0) return null;
  return (
    <ul className="flex flex-col gap-2" aria-label="Envoi en cours">
      {rows.map((row, i) => (
        <li
          key={i}
          data-upload-row={row.name}
          data-state={row.state}
          className="rounded-xl border border-white/8 bg-white/[0.03] px-3 py-2"
        >
          <div className="flex items-center gap-3 text-xs">
            <span className="min-w-0 flex-1 truncate font-medium text-[#e8ebf2]">{row.name}</span>
            <span className="shrink-0 text-[#7b849a]">{size(row.bytes)}</span>
            <span className="w-16 shrink-0 text-right text-[#c9cfdb] tabular-nums" data-percent="">
              {row.state === "sending" ? `${row.percent}\u202f%` : stateText[row.state]}
            </span>
          </div>
          <ProgressBar
            label={row.name}
            value={row.percent}
            warn={row.state === "refused" || row.state === "skipped"}
            className="mt-1.5"
          />
        </li>
      ))}
    </ul>
  );
}
