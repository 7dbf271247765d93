// The room once ready: the header, then the programme, centre and live columns.
import { CommandPalette } from "../palette/CommandPalette";
import { LivePanel } from "../live/LivePanel";
import { ProgrammePanel } from "../programme/ProgrammePanel";
import { CentrePanel } from "./CentrePanel";
import { ModalSwitch } from "./ModalSwitch";
import { RoomHeader } from "./RoomHeader";
import { StandbyBanner } from "./StandbyBanner";
import { Toast } from "./Toast";
import "./room.css";

export function RoomScreen() {
  return (
    <div className="room-root flex h-full flex-col overflow-hidden">
      <RoomHeader />
      <StandbyBanner />
      <main className="grid min-h-0 flex-1 grid-cols-[280px_minmax(0,1fr)_400px] gap-3 p-3 2xl:grid-cols-[300px_minmax(0,1fr)_460px]">
        <ProgrammePanel />
        <CentrePanel />
        <LivePanel />
      </main>
      <CommandPalette />
      <ModalSwitch />
      <Toast />
    </div>
  );
}
