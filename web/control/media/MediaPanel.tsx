// "Fonds & médias": the show-wide background among the animated themes, plain colours and the
// operator's own pictures and video loops, uploaded to the relay.
import { Loader2, Upload } from "lucide-react";
import { useRef, useState, type DragEvent, type ReactNode } from "react";
import { useControlStore } from "../store/useControlStore";
import { ColorSwatches } from "./ColorSwatches";
import { dragHasFiles, droppedFiles } from "../batch/droppedFiles";
import { ACCEPTED_MEDIA_TYPES } from "./mediaTypes";
import { MediaGrid, OFFLINE_TEXT } from "./MediaGrid";
import { ThemeCards } from "./ThemeCards";
import { UploadProgress } from "./UploadProgress";
import { startUpload, useUploads } from "./uploads";

const BUSY_TEXT = "Un envoi est en cours : déposez les fichiers suivants une fois terminé.";

export default function MediaPanel() {
  const online = useControlStore((s) => s.link.status === "online");
  const addMedia = useControlStore((s) => s.addMedia);
  const notify = useControlStore((s) => s.notify);
  const uploading = useUploads((s) => s.uploading);
  const chooser = useRef<HTMLInputElement>(null);
  const [dragging, setDragging] = useState(false);
  const canImport = online && !uploading;

  const upload = (files: File[]) => void startUpload(files, { addMedia, notify });

  const onChosen = (input: HTMLInputElement) => {
    const files = Array.from(input.files ?? []);
    // Emptied at once, so that choosing the same file again uploads it again.
    input.value = "";
    upload(files);
  };

  // Every drag of files is taken here, so that a file dropped beside a card never replaces the
  // control room with the file itself.
  const onDragOver = (event: DragEvent) => {
    if (!dragHasFiles(event.dataTransfer.types)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = canImport ? "copy" : "none";
    setDragging(canImport);
  };
  const onDrop = (event: DragEvent) => {
    if (!dragHasFiles(event.dataTransfer.types)) return;
    event.preventDefault();
    setDragging(false);
    if (!online) return notify(OFFLINE_TEXT, "warn");
    if (uploading) return notify(BUSY_TEXT, "warn");
    upload(droppedFiles(event.dataTransfer));
  };

  return (
    <div
      className="glass relative h-full min-h-0 overflow-hidden"
      data-media-panel=""
      onDragOver={onDragOver}
      onDragLeave={(e) => {
        if (!e.currentTarget.contains(e.relatedTarget as Node | null)) setDragging(false);
      }}
      onDrop={onDrop}
    >
      <div className="flex h-full flex-col gap-7 overflow-y-auto p-5">
        <Section
          title="Fonds animés"
          note="Fond global, utilisé quand un élément n'a pas le sien · 60 FPS"
        >
          <ThemeCards />
        </Section>

        <Section title="Couleurs unies">
          <ColorSwatches />
        </Section>

        <Section
          title="Images & vidéos"
          note="Stockées par le serveur local, disponibles hors ligne pour tous les écrans du réseau."
          action={
            <button
              type="button"
              className="btn-primary"
              disabled={!canImport}
              onClick={() => chooser.current?.click()}
            >
              {uploading ? (
                <Loader2 size={16} className="animate-spin" aria-hidden />
              ) : (
                <Upload size={16} aria-hidden />
              )}
              Importer
            </button>
          }
        >
          <input
            ref={chooser}
            type="file"
            accept={ACCEPTED_MEDIA_TYPES.join(",")}
            multiple
            hidden
            data-media-chooser=""
            onChange={(e) => onChosen(e.currentTarget)}
          />
          <div className="flex flex-col gap-3">
            <UploadProgress />
            <MediaGrid canImport={canImport} onImport={() => chooser.current?.click()} />
          </div>
        </Section>
      </div>

      {dragging && (
        <div className="pointer-events-none absolute inset-2 grid place-items-center rounded-2xl border-2 border-dashed border-accent bg-[#0b0d12]/80 text-sm font-semibold text-white">
          Déposez pour importer
        </div>
      )}
    </div>
  );
}

function Section({
  title,
  note,
  action,
  children,
}: {
  title: string;
  note?: string;
  action?: ReactNode;
  children: ReactNode;
}) {
  return (
    <section aria-label={title} className="flex flex-col gap-3">
      <header className="flex items-end justify-between gap-4">
        <div className="min-w-0">
          <h2 className="font-display text-base font-semibold text-white">{title}</h2>
          {note && <p className="mt-0.5 text-xs text-[#9aa3b5]">{note}</p>}
        </div>
        {action}
      </header>
      {children}
    </section>
  );
}
