// The settings dialog's library section: whether the browser keeps the library for good, a
// backup file to download, and a restore from a file or from a copy the relay kept.
import {
  DatabaseBackup,
  FolderOpen,
  HardDriveDownload,
  History,
  Library,
  ShieldCheck,
} from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { downloadFile } from "../export/downloadFile";
import {
  libraryBackupFileName,
  libraryBackupParts,
  parseLibraryBackup,
} from "../library/libraryBackup";
import {
  fetchLibrarySnapshot,
  listLibrarySnapshots,
  type SnapshotEntry,
} from "../library/librarySnapshotRelay";
import { isTransientItemId } from "../library/records";
import { backupDate, backupSize, restoredMessage, restoreQuestion } from "../library/restoreText";
import type { StoragePersistence } from "../store/controlState";
import { useControlStore } from "../store/useControlStore";
import { SettingsSection } from "../ui/SettingsSection";

const persistenceText: Record<Exclude<StoragePersistence, null>, string> = {
  granted: "Stockage persistant accordé : le navigateur ne videra pas la bibliothèque.",
  denied:
    "Stockage persistant refusé par le navigateur : il peut vider la bibliothèque s'il manque de place. Gardez une sauvegarde.",
  unsupported: "Ce navigateur ne propose pas de stockage persistant. Gardez une sauvegarde.",
};

function PersistenceStatus() {
  const persistence = useControlStore((s) => s.storagePersistence);
  const granted = persistence === "granted";
  return (
    <p
      data-storage-persistence={persistence ?? "pending"}
      className={`flex items-start gap-2 rounded-xl px-3 py-2 text-sm ${
        granted ? "bg-emerald-400/10 text-emerald-300" : "bg-amber-400/10 text-amber-300"
      }`}
    >
      <ShieldCheck size={16} className="mt-0.5 shrink-0" aria-hidden />
      {persistence === null
        ? "Stockage persistant : en attente de la réponse du navigateur…"
        : persistenceText[persistence]}
    </p>
  );
}

export function LibraryBackupSection() {
  const backupLibrary = useControlStore((s) => s.backupLibrary);
  const restoreLibrary = useControlStore((s) => s.restoreLibrary);
  const notify = useControlStore((s) => s.notify);
  const fileInput = useRef<HTMLInputElement>(null);
  const [restoring, setRestoring] = useState(false);
  const [problem, setProblem] = useState<string | null>(null);
  const [snapshots, setSnapshots] = useState<SnapshotEntry[] | null>(null);

  useEffect(() => {
    if (!restoring) return;
    let current = true;
    void listLibrarySnapshots().then((list) => current && setSnapshots(list));
    return () => {
      current = false;
    };
  }, [restoring]);

  async function save() {
    const backup = await backupLibrary();
    const blob = new Blob(libraryBackupParts(backup), { type: "application/json" });
    downloadFile(blob, libraryBackupFileName(new Date(backup.savedAt)));
  }

  // Every step says what went wrong, and a refused file changes nothing.
  async function restoreFrom(text: string) {
    setProblem(null);
    const read = parseLibraryBackup(text);
    if ("error" in read) {
      setProblem(`Restauration impossible : ${read.error} Rien n'a changé.`);
      return;
    }
    const { items, bibles } = useControlStore.getState();
    const current = {
      items: Object.values(items).filter((i) => !isTransientItemId(i.id)),
      bibles,
    };
    if (!window.confirm(restoreQuestion(current, read.contents, read.savedAt))) return;
    if (await restoreLibrary(read.contents)) {
      setRestoring(false);
      notify(restoredMessage(read.contents.items.length));
    } else setProblem("La restauration a échoué : rien n'a changé.");
  }

  async function restoreSnapshot(entry: SnapshotEntry) {
    let text: string;
    try {
      text = await fetchLibrarySnapshot(entry.id);
    } catch {
      setProblem("La copie du relais n'a pas pu être lue : rien n'a changé.");
      return;
    }
    await restoreFrom(text);
  }

  return (
    <SettingsSection title="Bibliothèque" icon={Library}>
      <div className="flex flex-col gap-3">
        <PersistenceStatus />
        <div className="flex flex-wrap gap-2">
          <button type="button" className="btn-soft" onClick={() => void save()}>
            <HardDriveDownload size={16} aria-hidden />
            Sauvegarder la bibliothèque
          </button>
          <button
            type="button"
            className="btn-soft"
            aria-expanded={restoring}
            onClick={() => {
              setProblem(null);
              setRestoring(!restoring);
            }}
          >
            <DatabaseBackup size={16} aria-hidden />
            Restaurer…
          </button>
        </div>
        {problem && (
          <p
            role="alert"
            className="rounded-xl border border-amber-400/30 bg-amber-400/10 px-3 py-2 text-sm text-amber-300"
          >
            {problem}
          </p>
        )}
        {restoring && (
          <div className="rounded-xl border border-white/8 bg-black/20 p-3 text-sm">
            <button
              type="button"
              className="btn-ghost -ml-2"
              onClick={() => fileInput.current?.click()}
            >
              <FolderOpen size={16} aria-hidden />
              Depuis un fichier de sauvegarde…
            </button>
            <input
              ref={fileInput}
              type="file"
              accept=".json,application/json"
              hidden
              data-backup-file-input=""
              onChange={(event) => {
                const file = event.currentTarget.files?.[0];
                event.currentTarget.value = "";
                if (file)
                  void file.text().then(restoreFrom, () => setProblem("Fichier illisible."));
              }}
            />
            <p className="mt-3 mb-1 flex items-center gap-2 text-xs text-[#9aa3b5]">
              <History size={14} aria-hidden />
              Copies gardées par le relais
            </p>
            {snapshots === null ? (
              <p className="text-[#7b849a]">Recherche des copies…</p>
            ) : snapshots.length === 0 ? (
              <p className="text-[#7b849a]">Aucune copie sur le relais pour l'instant.</p>
            ) : (
              <ul aria-label="Copies gardées par le relais" className="flex flex-col">
                {snapshots.map((entry) => (
                  <li
                    key={entry.id}
                    className="flex items-center justify-between gap-3 border-b border-white/5 py-1.5 last:border-b-0"
                  >
                    <span className="text-[#e8ebf2]">
                      {backupDate(entry.savedAt)}
                      <span className="ml-2 text-xs text-[#7b849a]">{backupSize(entry.bytes)}</span>
                    </span>
                    <button
                      type="button"
                      className="btn-ghost px-2 py-1 text-xs"
                      onClick={() => void restoreSnapshot(entry)}
                    >
                      Restaurer
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </div>
        )}
      </div>
    </SettingsSection>
  );
}
