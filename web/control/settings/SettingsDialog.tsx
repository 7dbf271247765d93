// "Réglages": the church's identity, how clicks and keys act and the keys on the left; in cloud mode the cloud space, then
// the installed Bibles, their import and the usage report on the right. Each section is its own component; the dialog only places them.
import { Settings } from "lucide-react";
import { DialogFrame } from "../ui/DialogFrame";
import { isCloudMode } from "../../sync/page/rooms";
import { LibraryBackupSection } from "../backup/LibraryBackupSection";
import { BiblesSection } from "./BiblesSection";
import { CloudSpacePanel } from "./CloudSpacePanel";
import { IdentitySection } from "./IdentitySection";
import { LiveKeysSection } from "./LiveKeysSection";
import { ShortcutsSection } from "./ShortcutsSection";
import { SongCreditsSection } from "./SongCreditsSection";
import { UsageReportSection } from "./UsageReportSection";

export default function SettingsDialog() {
  return (
    <DialogFrame title="Réglages" icon={Settings} wide>
      <div className="grid gap-4 md:grid-cols-[minmax(0,5fr)_minmax(0,7fr)]">
        <div className="flex min-w-0 flex-col gap-4">
          <IdentitySection />
          <SongCreditsSection />
          <LibraryBackupSection />
          <LiveKeysSection />
          <ShortcutsSection />
        </div>
        <div className="flex min-w-0 flex-col gap-4">
          {isCloudMode() && <CloudSpacePanel />}
          <BiblesSection />
          <UsageReportSection />
        </div>
      </div>
    </DialogFrame>
  );
}
