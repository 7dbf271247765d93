// A row of mutually exclusive buttons (view switch, layout switch), the active one raised.
export type SegmentedOption<T extends string> = { value: T; label: string };

type Props<T extends string> = {
  label: string;
  options: readonly SegmentedOption<T>[];
  value: T;
  onChange: (value: T) => void;
};

export function SegmentedSwitch<T extends string>({ label, options, value, onChange }: Props<T>) {
  return (
    <div role="group" aria-label={label} className="flex shrink-0 rounded-xl bg-white/[0.04] p-1">
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          aria-pressed={option.value === value}
          onClick={() => onChange(option.value)}
          className={`cursor-pointer rounded-lg px-3 py-1 text-sm font-medium whitespace-nowrap transition-colors ${
            option.value === value
              ? "bg-white/10 text-white shadow-inner"
              : "text-[#9aa3b5] hover:text-white"
          }`}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
