import { Layers, MonitorSmartphone, type LucideIcon } from "lucide-react";

export type RemoteTab = "slides" | "stage";

const tabs: { id: RemoteTab; label: string; icon: LucideIcon }[] = [
  { id: "slides", label: "Diapositives", icon: Layers },
  { id: "stage", label: "Régie scène", icon: MonitorSmartphone },
];

type Props = { tab: RemoteTab; onChange: (tab: RemoteTab) => void };

export function TabSwitch({ tab, onChange }: Props) {
  return (
    <div
      role="tablist"
      className="grid grid-cols-2 gap-1 rounded-2xl border border-white/[0.07] bg-white/[0.04] p-1"
    >
      {tabs.map(({ id, label, icon: Icon }) => {
        const selected = id === tab;
        return (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={selected}
            className={
              "flex h-11 items-center justify-center gap-2 rounded-xl text-sm font-medium transition-colors " +
              (selected ? "bg-white/10 text-white" : "text-[#7b849a]")
            }
            onClick={() => onChange(id)}
          >
            <Icon size={16} aria-hidden />
            {label}
          </button>
        );
      })}
    </div>
  );
}
