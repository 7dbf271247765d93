// The Markdown and JSON tabs: the text as it will be saved, with "Télécharger" and "Copier".
import { useState } from "react";
import { Copy, Download } from "lucide-react";
import type { Item, Programme } from "../library/records";
import { exportCredits } from "../library/songCredits";
import { useControlStore } from "../store/useControlStore";
import { downloadFile } from "./downloadFile";
import { itemFileName, markdownFileName, TEXT_TYPE } from "./exportFiles";
import { itemFileText, planFileText } from "./itemFile";
import { programmeMarkdown } from "./programmeMarkdown";

function TextExport({ text, fileName, label }: { text: string; fileName: string; label: string }) {
  return (
    <div className="space-y-3">
      <textarea
        readOnly
        aria-label={label}
        value={text}
        spellCheck={false}
        className="input h-[42vh] resize-none font-mono text-[13px] leading-relaxed"
      />
      <div className="flex gap-2">
        <button
          type="button"
          className="btn-primary"
          onClick={() => downloadFile(new Blob([text], { type: TEXT_TYPE }), fileName)}
        >
          <Download size={16} aria-hidden />
          Télécharger
        </button>
        <button
          type="button"
          className="btn-soft"
          // No confirmation by design; a refused clipboard changes nothing.
          onClick={() => void navigator.clipboard?.writeText(text).catch(() => undefined)}
        >
          <Copy size={16} aria-hidden />
          Copier
        </button>
      </div>
    </div>
  );
}

type WholeOrItem = { whole: boolean; onChange: (whole: boolean) => void };

/** "Cet élément" or "Tout le programme". */
function WholeChoice({ whole, onChange }: WholeOrItem) {
  const choice = (on: boolean, label: string) => (
    <button
      type="button"
      aria-pressed={whole === on}
      onClick={() => onChange(on)}
      className={`cursor-pointer rounded-md px-3 py-1 text-sm transition-colors ${
        whole === on ? "bg-white/12 text-white" : "text-[#9aa3b5] hover:text-white"
      }`}
    >
      {label}
    </button>
  );
  return (
    <div className="inline-flex rounded-lg bg-white/[0.04] p-1">
      {choice(false, "Cet élément")}
      {choice(true, "Tout le programme")}
    </div>
  );
}

type MarkdownProps = { item: Item; programme: Item[]; programmeName: string };

export function MarkdownTab({ item, programme, programmeName }: MarkdownProps) {
  const [whole, setWhole] = useState(false);
  const credits = exportCredits(useControlStore((s) => s.creditPrefs));
  const text = whole
    ? programmeMarkdown(programme, programmeName, credits)
    : programmeMarkdown([item], undefined, credits);
  return (
    <div className="space-y-3">
      <WholeChoice whole={whole} onChange={setWhole} />
      <TextExport
        text={text}
        label="Markdown"
        fileName={markdownFileName(whole ? programmeName : item.title)}
      />
    </div>
  );
}

type ItemFileProps = { item: Item; programme: Item[]; plan: Programme };

export function ItemFileTab({ item, programme, plan }: ItemFileProps) {
  const [whole, setWhole] = useState(false);
  return (
    <div className="space-y-3">
      <WholeChoice whole={whole} onChange={setWhole} />
      <TextExport
        text={whole ? planFileText(plan, programme) : itemFileText(item)}
        label="JSON"
        fileName={itemFileName(whole ? plan.name : item.title)}
      />
    </div>
  );
}
