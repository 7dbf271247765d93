// Placeholder until this dialog's own content lands; the room opens it through `modal`.
import { DialogFrame } from "../dialogs/DialogFrame";

export default function ConnectDialog() {
  return <DialogFrame title="Connecter un mobile" />;
}
