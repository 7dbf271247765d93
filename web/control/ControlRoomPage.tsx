// The control room: starts the store, installs the shortcuts, and shows the room once loaded.
import { useEffect } from "react";
import { useControlStore } from "./store/useControlStore";
import { LoadingWord } from "./ui/LoadingWord";
import { RoomScreen } from "./room/RoomScreen";
import { useRoomShortcuts } from "./actions/useRoomShortcuts";

export default function ControlRoomPage() {
  const ready = useControlStore((s) => s.ready);
  const init = useControlStore((s) => s.init);
  useEffect(() => {
    document.title = "TaveluneLive — Régie";
    void init();
  }, [init]);
  useRoomShortcuts();
  return ready ? <RoomScreen /> : <LoadingWord />;
}
