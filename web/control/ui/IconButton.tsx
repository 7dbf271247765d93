// A button that shows only an icon: its label is its accessible name and, unless a longer
// `title` is given, its tooltip.
import type { LucideIcon } from "lucide-react";
import type { ButtonHTMLAttributes } from "react";

type Props = Omit<ButtonHTMLAttributes<HTMLButtonElement>, "aria-label"> & {
  label: string;
  icon: LucideIcon;
  size?: number;
};

export function IconButton({
  label,
  icon: Icon,
  size = 16,
  title,
  className = "",
  ...rest
}: Props) {
  return (
    <button
      type="button"
      aria-label={label}
      title={title ?? label}
      className={`inline-grid shrink-0 cursor-pointer place-items-center rounded-lg transition-colors disabled:cursor-not-allowed disabled:opacity-40 ${className}`}
      {...rest}
    >
      <Icon size={size} aria-hidden />
    </button>
  );
}
