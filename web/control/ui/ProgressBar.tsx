// The one progress bar of the room's batches (a file being uploaded, a Bible or song files being
// read). The share done is scaled on its own layer: a step moves no layout and repaints nothing
// around the bar, however often the batch reports.

export function ProgressBar({
  label,
  value,
  max = 100,
  warn = false,
  className = "",
}: {
  label: string;
  value: number;
  max?: number;
  /** The batch stopped short of this one (refused, cancelled). */
  warn?: boolean;
  className?: string;
}) {
  const share = max > 0 ? Math.min(1, Math.max(0, value / max)) : 0;
  return (
    <div
      role="progressbar"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={max}
      aria-valuenow={value}
      className={`h-1.5 overflow-hidden rounded-full bg-white/10 ${className}`}
    >
      <div
        className={`h-full origin-left rounded-full transition-transform duration-150 will-change-transform ${
          warn ? "bg-amber-400/70" : "bg-accent"
        }`}
        style={{ transform: `scaleX(${share})` }}
      />
    </div>
  );
}
