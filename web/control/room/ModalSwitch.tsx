// The one open dialog, by the store's `modal`. Dialogs load on first opening, so their weight
// (PDF writer, QR symbols) stays off the room's first load.
import { lazy, Suspense } from "react";
import { useControlStore } from "../store/useControlStore";
import type { Modal } from "../store/controlState";

const dialogs = {
  settings: lazy(() => import("../settings/SettingsDialog")),
  connect: lazy(() => import("../connect/ConnectDialog")),
  outputs: lazy(() => import("../outputs/OutputsDialog")),
  export: lazy(() => import("../export/ExportDialog")),
  paste: lazy(() => import("../paste/PasteDialog")),
  songImport: lazy(() => import("../songImport/SongImportDialog")),
} satisfies Record<Exclude<Modal, "palette">, unknown>;

export function ModalSwitch() {
  const modal = useControlStore((s) => s.modal);
  if (modal === null || modal === "palette") return null;
  const Dialog = dialogs[modal];
  return (
    <Suspense fallback={null}>
      <Dialog />
    </Suspense>
  );
}
