// The frame of every control-room dialog. A dialog module renders exactly one, while it is open:
//
//   <DialogFrame title="Réglages" subtitle="…" icon={Settings} wide footer={<button…/>}>
//     …body…
//   </DialogFrame>
//
// - `title`: the heading, also the dialog's accessible name.
// - `subtitle` (optional): one line under the title, also the accessible description.
// - `icon` (optional): a lucide icon shown on a tile before the title.
// - `wide` (optional): 1152 px wide at most instead of 672 px.
// - `footer` (optional): a row under the scrolling body, for the dialog's buttons.
// - `onClose` (optional): replaces the default closing (`open(null)`) for the close button and a
//   press outside. Escape is the room's key listener's, which always closes with `open(null)`.
// - `children`: the scrolling body.
import * as Dialog from "@radix-ui/react-dialog";
import { motion } from "framer-motion";
import { X, type LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import { useControlStore } from "../store/useControlStore";

export type DialogFrameProps = {
  title: string;
  subtitle?: string;
  icon?: LucideIcon;
  wide?: boolean;
  footer?: ReactNode;
  onClose?: () => void;
  children?: ReactNode;
};

const ENTER_SECONDS = 0.22;
const ENTER_RISE_PX = 14;

export function DialogFrame({
  title,
  subtitle,
  icon: Icon,
  wide = false,
  footer,
  onClose,
  children,
}: DialogFrameProps) {
  const open = useControlStore((s) => s.open);
  const close = onClose ?? (() => open(null));
  return (
    <Dialog.Root open onOpenChange={(isOpen) => !isOpen && close()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-40 flex items-center justify-center bg-black/55 p-4 backdrop-blur-sm">
          <Dialog.Content
            asChild
            // Without a subtitle there is no description (Radix links one when it exists).
            {...(subtitle === undefined ? { "aria-describedby": undefined } : {})}
            // Escape goes through the room's key listener, the one door for keys.
            onEscapeKeyDown={(event) => event.preventDefault()}
          >
            <motion.div
              data-dialog=""
              initial={{ opacity: 0, y: ENTER_RISE_PX }}
              animate={{ opacity: 1, y: 0 }}
              transition={{ duration: ENTER_SECONDS, ease: "easeOut" }}
              className={`glass flex max-h-[88vh] w-full flex-col overflow-hidden bg-[#12151d]/95 shadow-2xl outline-none ${
                wide ? "max-w-[1152px]" : "max-w-[672px]"
              }`}
            >
              <header className="flex items-start gap-3 border-b border-white/8 px-5 py-4">
                {Icon && (
                  <span className="grid size-10 shrink-0 place-items-center rounded-xl bg-accent/20 text-accent">
                    <Icon size={20} aria-hidden />
                  </span>
                )}
                <div className="min-w-0 flex-1">
                  <Dialog.Title className="font-display text-lg font-semibold text-white">
                    {title}
                  </Dialog.Title>
                  {subtitle !== undefined && (
                    <Dialog.Description className="mt-0.5 text-sm text-[#9aa3b5]">
                      {subtitle}
                    </Dialog.Description>
                  )}
                </div>
                <button
                  type="button"
                  className="btn-ghost size-9 shrink-0 p-0"
                  aria-label="Fermer"
                  title="Fermer"
                  onClick={close}
                >
                  <X size={18} aria-hidden />
                </button>
              </header>
              <div className="min-h-0 flex-1 overflow-y-auto px-5 py-4">{children}</div>
              {footer !== undefined && (
                <footer className="flex items-center justify-end gap-2 border-t border-white/8 px-5 py-3">
                  {footer}
                </footer>
              )}
            </motion.div>
          </Dialog.Content>
        </Dialog.Overlay>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
