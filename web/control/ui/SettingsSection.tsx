// The frame of one section of the settings dialog: a heading with its icon, then its content.
// Each section is its own component, so that the dialog is a list of them.
import type { LucideIcon } from "lucide-react";
import type { HTMLAttributes, ReactNode } from "react";

type Props = Omit<HTMLAttributes<HTMLElement>, "title"> & {
  title: string;
  icon: LucideIcon;
  /** Shown at the right of the heading. */
  aside?: ReactNode;
  children: ReactNode;
};

export function SettingsSection({
  title,
  icon: Icon,
  aside,
  children,
  className = "",
  ...rest
}: Props) {
  return (
    <section
      aria-label={title}
      className={`rounded-2xl border border-white/8 bg-white/[0.03] p-4 ${className}`}
      {...rest}
    >
      <h3 className="mb-3 flex items-center gap-2 font-display text-[15px] font-semibold text-white">
        <Icon size={16} aria-hidden className="text-accent" />
        <span className="flex-1">{title}</span>
        {aside}
      </h3>
      {children}
    </section>
  );
}
