// The operator's uploaded pictures and video loops, newest first, or the area that invites the
// first upload.
import { Film, ImagePlus, ListPlus, Trash2 } from "lucide-react";
import { sameBackground } from "../../sync/liveState";
import { mediaItemFromRecord } from "../library/mediaItems";
import { useControlStore } from "../store/useControlStore";
import { startEntryDrag } from "../ui/programmeDrag";
import { useSingleRun } from "../ui/useSingleRun";
import { BackgroundCard } from "./BackgroundCard";
import { deleteMedia } from "./deleteMedia";
import { mediaBackground } from "./mediaBackgrounds";
import { retireMedia } from "./retireMedia";

export const OFFLINE_TEXT = "Démarrez le serveur local pour importer des médias";

const cardButton =
  "absolute top-2 grid size-7 place-items-center rounded-lg bg-black/65 text-[#e8ebf2] opacity-0 transition-opacity group-focus-within:opacity-100 group-hover:opacity-100";

export function MediaGrid({ canImport, onImport }: { canImport: boolean; onImport: () => void }) {
  const media = useControlStore((s) => s.media);
  const current = useControlStore((s) => s.live.background);
  const online = useControlStore((s) => s.link.status === "online");
  const chooseBackground = useControlStore((s) => s.chooseBackground);
  const removeMedia = useControlStore((s) => s.removeMedia);
  const notify = useControlStore((s) => s.notify);
  const saveItem = useControlStore((s) => s.saveItem);
  const addOnce = useSingleRun();

  if (media.length === 0) {
    return (
      <button
        type="button"
        disabled={!canImport}
        onClick={onImport}
        data-media-empty=""
        className="flex w-full flex-col items-center justify-center gap-2 rounded-2xl border-2 border-dashed border-white/12 px-6 py-12 text-sm text-[#9aa3b5] transition-colors enabled:hover:border-accent/60 enabled:hover:text-[#e8ebf2] disabled:cursor-not-allowed"
      >
        <ImagePlus size={26} aria-hidden className="text-[#7b849a]" />
        {online ? "Déposez vos fonds (images, boucles vidéo MP4/WebM)" : OFFLINE_TEXT}
      </button>
    );
  }

  return (
    <div className="grid grid-cols-[repeat(auto-fill,minmax(200px,1fr))] gap-3">
      {media.map((record) => {
        const background = mediaBackground(record);
        return (
          <BackgroundCard
            key={record.id}
            background={background}
            still
            caption={record.name}
            active={sameBackground(background, current)}
            onChoose={() => chooseBackground(background, record.name)}
            onDragStart={(e) => startEntryDrag(e.dataTransfer, { type: "media", id: record.id })}
            badge={
              record.type === "video" && (
                <span
                  className="pointer-events-none absolute top-2 left-2 flex items-center gap-1 rounded-md bg-black/65 px-1.5 py-0.5 text-[10px] font-semibold text-white"
                  data-film-badge=""
                >
                  <Film size={11} aria-hidden />
                  Vidéo
                </span>
              )
            }
          >
            <button
              type="button"
              aria-label="Ajouter au programme"
              title="Ajouter au programme"
              data-media-to-programme=""
              onClick={addOnce(() => saveItem(mediaItemFromRecord(record), true))}
              className={`${cardButton} right-10 hover:bg-accent/80`}
            >
              <ListPlus size={14} aria-hidden />
            </button>
            <button
              type="button"
              aria-label="Retirer"
              title="Retirer"
              onClick={() =>
                void retireMedia(record, {
                  // Read when clicked: the background may have changed since the last render.
                  onAir: (r) =>
                    sameBackground(mediaBackground(r), useControlStore.getState().live.background),
                  deleteFromRelay: deleteMedia,
                  removeMedia,
                  notify,
                })
              }
              className={`${cardButton} right-2 hover:bg-[#ff3b5c]/80`}
            >
              <Trash2 size={14} aria-hidden />
            </button>
          </BackgroundCard>
        );
      })}
    </div>
  );
}
