// The export dialog over a control-room store filled with a small programme, without the room
// around it; the test opens it through the store's `open`, as the room's buttons do. Also lends
// the card drawing to the tests through `window`.
import "./harness.css";
import { createRoot } from "react-dom/client";
import { ModalSwitch } from "../../control/room/ModalSwitch";
import { useControlStore } from "../../control/store/useControlStore";
import type { ExportTarget } from "../../control/store/controlState";
import { drawVerseCard, type VerseCardOptions } from "../../control/export/drawVerseCard";
import { verseCardImage } from "../../control/export/cardImage";
import type { CardImageType } from "../../control/export/exportFiles";
import { exportProgramme } from "./exportProgramme";

declare global {
  interface Window {
    openExport: (target: ExportTarget) => void;
    cardImageSize: (
      options: VerseCardOptions,
      type: CardImageType,
    ) => Promise<{ type: string; width: number; height: number }>;
    drawCard: (canvas: HTMLCanvasElement, options: VerseCardOptions) => Promise<void>;
  }
}

useControlStore.setState({
  ready: true,
  items: Object.fromEntries(exportProgramme.items.map((i) => [i.id, i])),
  programme: exportProgramme.programme,
});

window.openExport = (target) => useControlStore.getState().open("export", target);
window.drawCard = drawVerseCard;
window.cardImageSize = async (options, type) => {
  const blob = await verseCardImage(options, type);
  if (!blob) throw new Error("no image");
  const bitmap = await createImageBitmap(blob);
  return { type: blob.type, width: bitmap.width, height: bitmap.height };
};

createRoot(document.getElementById("root")!).render(
  <div className="room-root h-full">
    <ModalSwitch />
  </div>,
);
