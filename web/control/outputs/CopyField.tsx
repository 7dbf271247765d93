// One line showing a value (an address, a link) with a button that copies it.
import { Check, Copy } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { copyText } from "./copyText";

/** How long the button reads "Copié" after a copy. */
export const COPIED_FEEDBACK_MS = 1_500;

export function CopyField({ value }: { value: string }) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const copy = async () => {
    // A copy that failed both ways is not announced as done.
    if (!(await copyText(value))) return;
    setCopied(true);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), COPIED_FEEDBACK_MS);
  };

  return (
    <div className="flex min-w-0 items-center gap-2" data-copy-field="">
      <div
        className="min-w-0 flex-1 truncate rounded-[10px] border border-white/10 bg-black/30 px-3 py-2 font-mono text-xs text-[#e8ebf2] select-all"
        title={value}
        data-copy-value=""
      >
        {value}
      </div>
      <button
        type="button"
        className="btn-soft shrink-0 px-3 text-xs"
        onClick={() => void copy()}
        aria-live="polite"
      >
        {copied ? <Check size={14} aria-hidden /> : <Copy size={14} aria-hidden />}
        {copied ? "Copié" : "Copier"}
      </button>
    </div>
  );
}
