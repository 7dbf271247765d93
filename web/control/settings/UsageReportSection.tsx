// "Rapport d'utilisation": the songs shown over a range of days, how many services showed each,
// and the CSV a licence report takes.
import { FileDown, ListMusic } from "lucide-react";
import { useEffect, useState } from "react";
import { downloadFile } from "../export/downloadFile";
import { useControlStore } from "../store/useControlStore";
import { SettingsSection } from "../ui/SettingsSection";
import {
  defaultReportRange,
  usageCsv,
  usageCsvFileName,
  usageRows,
  type UsageRow,
} from "../usage/usageReport";

export function UsageReportSection() {
  const usageBetween = useControlStore((s) => s.usageBetween);
  const [range, setRange] = useState(() => defaultReportRange(new Date()));
  // null while reading; "failed" when the library could not be read.
  const [rows, setRows] = useState<UsageRow[] | "failed" | null>(null);

  useEffect(() => {
    let current = true;
    setRows(null);
    void usageBetween(range.fromDay, range.toDay).then(
      (records) => current && setRows(records === null ? "failed" : usageRows(records)),
    );
    return () => {
      current = false;
    };
  }, [usageBetween, range]);

  const shown = Array.isArray(rows) ? rows : [];
  const exportCsv = () =>
    downloadFile(
      new Blob([usageCsv(shown)], { type: "text/csv;charset=utf-8" }),
      usageCsvFileName(range.fromDay, range.toDay),
    );

  return (
    <SettingsSection title="Rapport d'utilisation" icon={ListMusic}>
      <p className="mb-3 text-sm text-[#9aa3b5]">
        Chaque chant projeté compte une fois par jour de culte, quel que soit le nombre de ses
        diapositives ou de ses passages à l'écran.
      </p>
      <div className="mb-3 flex flex-wrap items-end gap-3">
        <DayField
          label="Du"
          value={range.fromDay}
          max={range.toDay}
          onChange={(fromDay) => setRange({ ...range, fromDay })}
        />
        <DayField
          label="Au"
          value={range.toDay}
          min={range.fromDay}
          onChange={(toDay) => setRange({ ...range, toDay })}
        />
        <button
          type="button"
          className="btn-soft"
          disabled={shown.length === 0}
          onClick={exportCsv}
        >
          <FileDown size={15} aria-hidden />
          Exporter en CSV
        </button>
      </div>
      {rows === "failed" ? (
        <p className="text-sm text-amber-300" role="alert">
          Lecture impossible du rapport dans la bibliothèque.
        </p>
      ) : rows !== null && rows.length === 0 ? (
        <p className="text-sm text-[#9aa3b5]">Aucun chant projeté sur cette période.</p>
      ) : (
        <div className="max-h-64 overflow-auto rounded-xl border border-white/8">
          <table className="w-full text-left text-sm" aria-label="Chants projetés">
            <thead className="sticky top-0 bg-[#151821] text-xs text-[#9aa3b5]">
              <tr>
                <th className="px-3 py-2 font-semibold">Titre</th>
                <th className="px-3 py-2 font-semibold">Auteurs</th>
                <th className="px-3 py-2 font-semibold">Licence ou n° CCLI</th>
                <th className="px-3 py-2 text-right font-semibold">Nombre</th>
              </tr>
            </thead>
            <tbody>
              {shown.map((row) => (
                <tr key={row.itemId} className="border-t border-white/5">
                  <td className="px-3 py-1.5 text-white">{row.title}</td>
                  <td className="px-3 py-1.5 text-[#c9cfdb]">{row.authors}</td>
                  <td className="px-3 py-1.5 text-[#c9cfdb]">{row.licence}</td>
                  <td className="px-3 py-1.5 text-right tabular-nums">{row.count}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </SettingsSection>
  );
}

function DayField({
  label,
  value,
  onChange,
  ...bounds
}: {
  label: string;
  value: string;
  min?: string;
  max?: string;
  onChange: (day: string) => void;
}) {
  return (
    <label>
      <span className="label">{label}</span>
      <input
        type="date"
        className="input"
        value={value}
        {...bounds}
        // A cleared field keeps the last day chosen.
        onChange={(e) => e.target.value && onChange(e.target.value)}
      />
    </label>
  );
}
