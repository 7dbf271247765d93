// The room's header: brand, centre tabs, search, on-air badge and the show-wide switches.
import { motion } from "framer-motion";
import {
  Cast,
  MonitorPlay,
  Radio,
  Search,
  Settings,
  Smartphone,
  Wifi,
  WifiOff,
  type LucideIcon,
} from "lucide-react";
import { LogoMark } from "../../render/LogoMark";
import type { Transition } from "../../sync/liveState";
import { useControlStore } from "../store/useControlStore";
import { openOutputWindow } from "../outputs/openOutputWindow";
import { centreTabs, transitionChoices } from "./headerChoices";
import { linkIndicator, onAirBadge, type OnAirLook } from "./headerStatus";
import { IconButton } from "../ui/IconButton";

const TAB_PILL_SPRING = { type: "spring", bounce: 0.2, duration: 0.45 } as const;
// Labels of the output buttons show only where the header has room for them.
const WIDE_LABEL = "hidden min-[1800px]:inline";

function Brand() {
  return (
    <div className="flex shrink-0 items-center gap-2.5">
      <LogoMark size={30} />
      <div className="leading-tight">
        <div className="font-display text-[15px] font-semibold text-white">
          Tavelune
          <span className="bg-gradient-to-r from-accent to-accent2 bg-clip-text text-transparent">
            Live
          </span>
        </div>
        <div className="small-caps text-[#7b849a]">Régie</div>
      </div>
    </div>
  );
}

function Tabs() {
  const tab = useControlStore((s) => s.tab);
  const setTab = useControlStore((s) => s.setTab);
  return (
    <nav aria-label="Onglets" className="flex shrink-0 rounded-xl bg-white/[0.04] p-1">
      {centreTabs.map(({ tab: t, label, icon: Icon }) => (
        <button
          key={t}
          type="button"
          aria-pressed={tab === t}
          onClick={() => setTab(t)}
          className={`relative flex cursor-pointer items-center gap-1.5 rounded-lg px-3 py-1.5 text-sm font-medium transition-colors ${
            tab === t ? "text-white" : "text-[#9aa3b5] hover:text-white"
          }`}
        >
          {tab === t && (
            <motion.span
              layoutId="room-tab-pill"
              transition={TAB_PILL_SPRING}
              className="absolute inset-0 rounded-lg bg-white/10 shadow-inner"
            />
          )}
          <Icon size={15} aria-hidden className="relative" />
          <span className="relative whitespace-nowrap">{label}</span>
        </button>
      ))}
    </nav>
  );
}

function SearchButton() {
  const open = useControlStore((s) => s.open);
  return (
    <button
      type="button"
      onClick={() => open("palette")}
      className="flex h-9 w-[288px] min-w-0 shrink cursor-pointer min-[1800px]:w-[360px] items-center gap-2 rounded-xl border border-white/10 bg-black/25 px-3 text-left text-sm text-[#7b849a] transition-colors hover:border-white/20 hover:text-[#c9cfdb]"
    >
      <Search size={15} aria-hidden className="shrink-0" />
      <span className="min-w-0 flex-1 truncate text-[13px]">
        Rechercher un chant, un verset, une action…
      </span>
      <kbd className="rounded border border-white/15 px-1 text-[10px]">Ctrl</kbd>
      <kbd className="rounded border border-white/15 px-1 text-[10px]">K</kbd>
    </button>
  );
}

function OnAirBadge() {
  const hasProgram = useControlStore((s) => s.live.program !== null);
  const blackout = useControlStore((s) => s.live.blackout);
  const { look, text } = onAirBadge(hasProgram, blackout);
  const colours: Record<OnAirLook, string> = {
    on: "on-air-pulse bg-live text-white",
    black: "bg-white text-[#0b0d12]",
    off: "bg-white/[0.06] text-[#7b849a]",
  };
  return (
    <div
      title="Ce qui est projeté en ce moment"
      data-on-air={look}
      className={`flex h-8 shrink-0 items-center gap-1.5 rounded-lg px-2.5 text-xs font-bold tracking-wider ${colours[look]}`}
    >
      {look === "on" && <span className="size-1.5 rounded-full bg-white" aria-hidden />}
      {text}
    </div>
  );
}

function DualLookSwitch() {
  const dualLook = useControlStore((s) => s.live.dualLook);
  const toggle = useControlStore((s) => s.toggleDualLook);
  return (
    <button
      type="button"
      role="switch"
      aria-checked={dualLook}
      aria-label="Dual-Look"
      title="Un clic : plein écran cinéma sur le projecteur ET bandeau lower-third sur le stream (touche D)"
      onClick={() => toggle()}
      className={`flex h-9 shrink-0 cursor-pointer items-center gap-2 rounded-xl border px-2.5 text-sm font-medium transition-colors ${
        dualLook
          ? "border-accent2/50 bg-accent2/10 text-accent2 shadow-[0_0_16px_-4px_rgb(34_211_238_/_0.6)]"
          : "border-white/10 bg-white/[0.04] text-[#9aa3b5]"
      }`}
    >
      <Radio size={15} aria-hidden />
      <span className="hidden whitespace-nowrap 2xl:inline">Dual-Look</span>
      <span
        aria-hidden
        className={`relative h-4 w-7 rounded-full transition-colors ${dualLook ? "bg-accent2" : "bg-white/15"}`}
      >
        <span
          className={`absolute top-0.5 size-3 rounded-full bg-white transition-all ${dualLook ? "left-3.5" : "left-0.5"}`}
        />
      </span>
    </button>
  );
}

function TransitionSelect() {
  const transition = useControlStore((s) => s.live.transition);
  const setTransition = useControlStore((s) => s.setTransition);
  return (
    <select
      title="Transition"
      aria-label="Transition"
      value={transition}
      onChange={(e) => setTransition(e.target.value as Transition)}
      className="input h-9 w-[120px] shrink-0 cursor-pointer py-0 pr-7"
    >
      {transitionChoices.map((t) => (
        <option key={t.value} value={t.value}>
          {t.label}
        </option>
      ))}
    </select>
  );
}

function LinkIndicator() {
  const status = useControlStore((s) => s.link.status);
  const clients = useControlStore((s) => s.link.clients);
  const { online, text, title } = linkIndicator(status, clients);
  return (
    <div
      data-link={status}
      title={title}
      className={`flex shrink-0 items-center gap-1 text-xs font-medium ${online ? "text-emerald-400" : "text-amber-400"}`}
    >
      {online ? <Wifi size={15} aria-hidden /> : <WifiOff size={15} aria-hidden />}
      <span>{text}</span>
    </div>
  );
}

function HeaderButton({
  label,
  title,
  icon: Icon,
  onClick,
}: {
  label: string;
  title: string;
  icon: LucideIcon;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      className="btn-soft h-9 shrink-0 px-2.5"
      title={title}
      aria-label={label}
      onClick={onClick}
    >
      <Icon size={16} aria-hidden />
      <span className={WIDE_LABEL}>{label}</span>
    </button>
  );
}

export function RoomHeader() {
  const open = useControlStore((s) => s.open);
  return (
    <header className="flex h-16 shrink-0 items-center gap-3 border-b border-white/[0.06] px-4">
      <Brand />
      <Tabs />
      <div className="flex min-w-0 flex-1 justify-center">
        <SearchButton />
      </div>
      <OnAirBadge />
      <DualLookSwitch />
      <TransitionSelect />
      <HeaderButton
        label="Projection"
        title="Ouvrir la sortie projection (double-clic dedans : plein écran)"
        icon={MonitorPlay}
        onClick={() => openOutputWindow("main")}
      />
      <HeaderButton
        label="Sorties"
        title="Sorties OBS / vMix / Wirecast"
        icon={Cast}
        onClick={() => open("outputs")}
      />
      <HeaderButton
        label="Connecter un mobile"
        title="Connecter un mobile"
        icon={Smartphone}
        onClick={() => open("connect")}
      />
      <LinkIndicator />
      <IconButton
        label="Réglages"
        icon={Settings}
        size={17}
        className="size-9 text-[#c9cfdb] hover:bg-white/[0.08]"
        onClick={() => open("settings")}
      />
    </header>
  );
}
