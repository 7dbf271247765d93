// The left column: the programme above the library.
import { ClipboardPaste, ListX, Megaphone, Timer } from "lucide-react";
import { newAnnouncementItem, newCountdownItem } from "../library/itemTemplates";
import { useControlStore } from "../store/useControlStore";
import { IconButton } from "../ui/IconButton";
import { LabelButton } from "../ui/LabelButton";
import { useSingleRun } from "../ui/useSingleRun";
import { ImportSongsButton } from "../songImport/ImportSongsButton";
import { SongImportArea } from "../songImport/SongImportArea";
import { LibraryPanel } from "./LibraryPanel";
import { PlanMenu } from "./PlanMenu";
import { PlanNameField } from "./PlanNameField";
import { ProgrammeList } from "./ProgrammeList";

const addButton = "btn-soft px-1.5 text-xs";

function ProgrammeSection() {
  const count = useControlStore((s) => s.programme.itemIds.length);
  const open = useControlStore((s) => s.open);
  const saveItem = useControlStore((s) => s.saveItem);
  const clearProgramme = useControlStore((s) => s.clearProgramme);
  const announcementOnce = useSingleRun();
  const countdownOnce = useSingleRun();
  return (
    <section aria-label="Programme" className="glass flex min-h-0 flex-[1.2] flex-col">
      <div className="flex items-start justify-between gap-2 px-3 pt-3 pb-1">
        <div className="min-w-0 flex-1">
          <h2>
            <PlanMenu />
          </h2>
          <PlanNameField />
        </div>
        <div className="flex items-center gap-1">
          <IconButton
            label="Vider le programme"
            icon={ListX}
            size={14}
            disabled={count === 0}
            className="size-6 text-[#7b849a] hover:bg-white/[0.08] hover:text-live"
            onClick={() => void clearProgramme()}
          />
          <span
            data-programme-count=""
            className="mt-0.5 rounded-full bg-white/[0.08] px-2 py-0.5 text-xs font-semibold text-[#c9cfdb]"
          >
            {count}
          </span>
        </div>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        <ProgrammeList />
      </div>
      <div className="grid grid-cols-3 gap-1.5 border-t border-white/[0.06] p-2">
        <LabelButton
          label="Coller"
          icon={ClipboardPaste}
          iconSize={14}
          className={addButton}
          title="Smart Auto-Split : collez un chant ou un texte"
          onClick={() => open("paste")}
        />
        <LabelButton
          label="Annonce"
          icon={Megaphone}
          iconSize={14}
          className={addButton}
          onClick={announcementOnce(() => saveItem(newAnnouncementItem(), true))}
        />
        <LabelButton
          label="Rebours"
          icon={Timer}
          iconSize={14}
          className={addButton}
          onClick={countdownOnce(() => saveItem(newCountdownItem(), true))}
        />
      </div>
    </section>
  );
}

export function ProgrammePanel() {
  return (
    <aside aria-label="Programme et bibliothèque" className="flex min-h-0 flex-col gap-3">
      <ProgrammeSection />
      <SongImportArea>
        <LibraryPanel actions={<ImportSongsButton />} />
      </SongImportArea>
    </aside>
  );
}
