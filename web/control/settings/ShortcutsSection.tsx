// " Raccourcis": a read-only reminder of the room's keys.
import { Keyboard } from "lucide-react";
import { SettingsSection } from "../ui/SettingsSection";
import { shortcutHelp } from "../actions/shortcutHelp";

export function ShortcutsSection() {
  return (
    <SettingsSection title="Raccourcis" icon={Keyboard}>
      <dl className="grid grid-cols-[auto_1fr] items-center gap-x-4 gap-y-2 text-sm">
        {shortcutHelp.map(([key, meaning]) => (
          <div key={key} className="contents">
            <dt>
              <kbd className="inline-block min-w-8 rounded-md border border-white/15 bg-black/30 px-2 py-0.5 text-center font-mono text-xs text-[#e8ebf2]">
                {key}
              </kbd>
            </dt>
            <dd className="text-[#c9cfdb]">{meaning}</dd>
          </div>
        ))}
      </dl>
    </SettingsSection>
  );
}
