// A button with an icon before its label, in one of the shell's button styles.
import type { LucideIcon } from "lucide-react";
import type { ButtonHTMLAttributes } from "react";

type Props = ButtonHTMLAttributes<HTMLButtonElement> & {
  label: string;
  icon: LucideIcon;
  iconSize?: number;
};

export function LabelButton({
  label,
  icon: Icon,
  iconSize = 15,
  className = "btn-soft",
  ...rest
}: Props) {
  return (
    <button type="button" className={className} {...rest}>
      <Icon size={iconSize} aria-hidden />
      {label}
    </button>
  );
}
