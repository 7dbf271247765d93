import { DialogFrame } from "../dialogs/DialogFrame";

export default function PasteDialog() {
  return <DialogFrame title="Smart Auto-Split & Paste" wide />;
}
