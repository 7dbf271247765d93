// "Espace cloud" (cloud mode only): the room's name, the full-access link of its control room and
// the rotation of its remote and output keys.
import { Cloud, KeyRound, LoaderCircle } from "lucide-react";
import { useState } from "react";
import {
  currentRoomId,
  listSavedRooms,
  roleLink,
  ROOM_NAME_MAX_CHARS,
} from "../../sync/page/rooms";
import { useControlStore } from "../store/useControlStore";
import { CopyField } from "../outputs/CopyField";
import {
  RENAMED,
  RENAME_FAILED,
  ROTATED,
  ROTATE_FAILED,
  ROTATE_QUESTION,
  renameRoom,
  rotateKeys,
} from "./cloudSpace";
import { SettingsSection } from "../ui/SettingsSection";

export function CloudSpacePanel() {
  const notify = useControlStore((s) => s.notify);
  const [roomId] = useState(() => currentRoomId() ?? "");
  // Read when the dialog opens; what is typed is forgotten when it closes.
  const [name, setName] = useState(
    () => listSavedRooms().find((room) => room.id === roomId)?.name ?? "",
  );
  const [controlLink] = useState(() => roleLink("control", "/"));
  const [rotating, setRotating] = useState(false);

  const rename = async () => {
    if (await renameRoom(name)) notify(RENAMED);
    else notify(RENAME_FAILED, "warn");
  };

  const rotate = async () => {
    if (!window.confirm(ROTATE_QUESTION)) return;
    setRotating(true);
    const done = await rotateKeys(name);
    setRotating(false);
    if (done) notify(ROTATED);
    else notify(ROTATE_FAILED, "warn");
  };

  return (
    <SettingsSection
      title="Espace cloud"
      icon={Cloud}
      aside={<code className="font-mono text-xs font-normal text-[#9aa3b5]">{roomId}</code>}
    >
      <div className="flex flex-col gap-4">
        <form
          className="flex gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            void rename();
          }}
        >
          <input
            className="input"
            aria-label="Nom de l'espace"
            placeholder="Nom de l'espace"
            maxLength={ROOM_NAME_MAX_CHARS}
            value={name}
            onChange={(event) => setName(event.target.value)}
          />
          <button type="submit" className="btn-soft shrink-0">
            Renommer
          </button>
        </form>

        <div>
          <span className="label">Lien de régie (accès complet)</span>
          <CopyField value={controlLink} />
          <p className="mt-1.5 text-xs text-[#7b849a]">
            Pour ouvrir la régie sur un autre ordinateur. Gardez-le secret : il ne peut pas être
            changé.
          </p>
        </div>

        <div>
          <button
            type="button"
            className="btn-soft"
            disabled={rotating}
            onClick={() => void rotate()}
          >
            {rotating ? (
              <LoaderCircle size={16} className="animate-spin" aria-hidden />
            ) : (
              <KeyRound size={16} aria-hidden />
            )}{" "}
            Changer les clés (télécommande et sorties)
          </button>
        </div>
      </div>
    </SettingsSection>
  );
}
