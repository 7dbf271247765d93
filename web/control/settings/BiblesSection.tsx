// "Bibles installées": the installed versions with their deletion, and "Importer une version":
// the form, the file chooser (several files at once for a USFM Bible) and a drop on the section.
// The import itself is the store's: it goes on if the dialog is closed meanwhile.
import { BookOpen, FileUp, LoaderCircle, Trash2 } from "lucide-react";
import { useEffect, useRef, useState, type DragEvent } from "react";
import { countVerses, type BibleVersion } from "../bible/bibleVersion";
import { verseCountText } from "../bible/install/installBible";
import { useControlStore } from "../store/useControlStore";
import { IconButton } from "../ui/IconButton";
import {
  BIBLE_FILE_TYPES,
  bibleLanguages,
  codeBoxText,
  formOverrides,
  IMPORT_HINT,
  type BibleImportForm,
} from "./bibleImportForm";
import { ProgressBar } from "../ui/ProgressBar";
import { SettingsSection } from "../ui/SettingsSection";

// Versions are records never changed in place: their counts are worth keeping.
const verseCounts = new WeakMap<BibleVersion, number>();
function versesOf(bible: BibleVersion): number {
  let count = verseCounts.get(bible);
  if (count === undefined) verseCounts.set(bible, (count = countVerses(bible)));
  return count;
}

function detailLine(bible: BibleVersion): string {
  const parts = [bible.lang.toUpperCase(), verseCountText(versesOf(bible)), bible.source];
  if (bible.license) parts.push(bible.license);
  return parts.join(" · ");
}

function InstalledList() {
  const bibles = useControlStore((s) => s.bibles);
  const removeBible = useControlStore((s) => s.removeBible);
  if (bibles.length === 0) return <p className="text-sm text-[#7b849a]">Aucune Bible installée.</p>;
  return (
    <ul className="flex flex-col gap-2">
      {bibles.map((bible) => (
        <li
          key={bible.code}
          data-bible={bible.code}
          className="flex items-center gap-3 rounded-xl bg-black/20 px-3 py-2.5"
        >
          <span className="shrink-0 rounded-md bg-sec-scripture/15 px-2 py-1 font-mono text-xs font-semibold text-sec-scripture">
            {bible.code}
          </span>
          <span className="min-w-0 flex-1">
            <span className="block truncate text-sm font-medium text-white">{bible.name}</span>
            <span className="block truncate text-xs text-[#7b849a]">{detailLine(bible)}</span>
          </span>
          <IconButton
            label={`Supprimer ${bible.code}`}
            icon={Trash2}
            className="btn-ghost size-8 p-0 text-[#9aa3b5] hover:text-red-300"
            onClick={() => {
              if (window.confirm(`Supprimer ${bible.code} ?`)) void removeBible(bible.code);
            }}
          />
        </li>
      ))}
    </ul>
  );
}

function ImportProgress({ percent }: { percent: number }) {
  return (
    <div className="mt-3" aria-live="polite">
      <div className="mb-1 flex justify-between text-xs text-[#9aa3b5]">
        <span>Lecture du fichier…</span>
        <span>{percent} %</span>
      </div>
      <ProgressBar label="Lecture du fichier" value={percent} />
    </div>
  );
}

function ImportBox({
  form,
  onForm,
  onFiles,
}: {
  form: BibleImportForm;
  onForm: (form: BibleImportForm) => void;
  onFiles: (files: File[]) => void;
}) {
  const importing = useControlStore((s) => s.bibleImport);
  const chooser = useRef<HTMLInputElement>(null);
  return (
    <div className="mt-4 rounded-xl border border-dashed border-white/12 p-3.5">
      <h4 className="mb-1 text-sm font-semibold text-white">Importer une version</h4>
      <p className="mb-3 text-xs leading-relaxed text-[#9aa3b5]">{IMPORT_HINT}</p>
      <div className="grid grid-cols-[7rem_1fr_8.5rem] gap-2.5">
        <label>
          <span className="label">Code</span>
          <input
            className="input font-mono"
            value={form.code}
            onChange={(e) => onForm({ ...form, code: codeBoxText(e.target.value) })}
          />
        </label>
        <label>
          <span className="label">Nom (facultatif)</span>
          <input
            className="input"
            value={form.name}
            onChange={(e) => onForm({ ...form, name: e.target.value })}
          />
        </label>
        <label>
          <span className="label">Langue</span>
          <select
            className="input"
            value={form.lang}
            onChange={(e) => onForm({ ...form, lang: e.target.value })}
          >
            {bibleLanguages.map((l) => (
              <option key={l.code} value={l.code}>
                {l.code} — {l.name}
              </option>
            ))}
          </select>
        </label>
      </div>
      <input
        ref={chooser}
        type="file"
        multiple
        accept={BIBLE_FILE_TYPES}
        className="hidden"
        aria-label="Fichier de Bible"
        onChange={(event) => {
          const files = Array.from(event.target.files ?? []);
          // Emptied at once, so that the same file can be chosen again.
          event.target.value = "";
          if (files.length > 0) onFiles(files);
        }}
      />
      <div className="mt-3 flex items-center gap-3">
        <button
          type="button"
          className="btn-primary"
          disabled={importing !== null}
          onClick={() => chooser.current?.click()}
        >
          {importing ? (
            <LoaderCircle size={15} aria-hidden className="animate-spin" />
          ) : (
            <FileUp size={15} aria-hidden />
          )}
          Choisir un fichier…
        </button>
        <span className="text-xs text-[#7b849a]">ou déposez-le ici</span>
      </div>
      {importing && <ImportProgress percent={importing.percent} />}
    </div>
  );
}

export function BiblesSection() {
  const installBibles = useControlStore((s) => s.installBibles);
  const [form, setForm] = useState<BibleImportForm>({ code: "", name: "", lang: "fr" });
  const [dropping, setDropping] = useState(false);

  const install = async (files: File[]) => {
    if (await installBibles(files, formOverrides(form)))
      setForm((current) => ({ ...current, code: "", name: "" }));
  };
  const carriesFiles = (event: DragEvent) => event.dataTransfer.types.includes("Files");

  // A file dropped beside the section would make the browser open it in place of the room.
  useEffect(() => {
    const keepRoom = (event: globalThis.DragEvent) => {
      if (event.dataTransfer?.types.includes("Files")) event.preventDefault();
    };
    window.addEventListener("dragover", keepRoom);
    window.addEventListener("drop", keepRoom);
    return () => {
      window.removeEventListener("dragover", keepRoom);
      window.removeEventListener("drop", keepRoom);
    };
  }, []);

  return (
    <SettingsSection
      title="Bibles installées"
      icon={BookOpen}
      data-dropping={dropping || undefined}
      className={dropping ? "border-accent/70 bg-accent/10" : ""}
      onDragOver={(event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = "copy";
        setDropping(true);
      }}
      onDragLeave={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDropping(false);
      }}
      onDrop={(event) => {
        event.preventDefault();
        setDropping(false);
        const files = Array.from(event.dataTransfer.files);
        if (files.length > 0 && useControlStore.getState().bibleImport === null)
          void install(files);
      }}
    >
      <InstalledList />
      <ImportBox form={form} onForm={setForm} onFiles={(files) => void install(files)} />
    </SettingsSection>
  );
}
