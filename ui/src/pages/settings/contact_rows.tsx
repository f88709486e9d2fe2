// Ways to reach the maker: the feedback board, e-mail, and for the Chinese interface the
// chat groups. Every address is a setting with a built-in default.

import { Anchor, Button, Group, Image, Popover } from '@mantine/core';

import { chat_group_image_address, feedback_email_link } from '../../lib';
import { current_addresses, open_link, usePassingProps } from '../../state';
import { CopyableText } from './copyable_text';
import { Row } from './rows';

function ChatGroupTrigger({ label, image }: { label: string; image: string }) {
  return (
    <Popover withArrow position="bottom">
      <Popover.Target>
        <Anchor component="button" type="button" underline="always" size="sm">
          {label}
        </Anchor>
      </Popover.Target>
      <Popover.Dropdown>
        <Image
          src={image}
          w={128}
          h={128}
          radius="md"
          alt={label}
          draggable={false}
          onContextMenu={(event) => event.preventDefault()}
        />
      </Popover.Dropdown>
    </Popover>
  );
}

export function ContactRows() {
  const { T, uiConfig, appVersion } = usePassingProps();
  const addresses = current_addresses();
  const chinese = uiConfig.lang === 'zh';

  return (
    <>
      <Row
        title={T('app.settings.feedback.online')}
        summary={T('app.settings.feedback.online-summary')}
        action={
          <Button size="xs" variant="light" onClick={() => open_link(addresses.feedback_board)}>
            {T('app.settings.open-webpage')}
          </Button>
        }
      />
      {!chinese && (
        <Row
          testId="email-row"
          title={T('app.settings.feedback.email')}
          detail={<CopyableText text={addresses.support_email} />}
          action={
            <Button size="xs" variant="light" onClick={() => open_link(feedback_email_link(addresses, appVersion.current))}>
              {T('app.settings.feedback.open-email')}
            </Button>
          }
        />
      )}
      {chinese && (
        <Row
          testId="chat-group-row"
          title="中文交流群"
          summary="加入中文用户群，即时交流与互助"
          action={
            <Group gap="0.5rem">
              <ChatGroupTrigger label="微信群" image={chat_group_image_address(addresses, 'wechat')} />
              <ChatGroupTrigger label="QQ群" image={chat_group_image_address(addresses, 'qq')} />
              {addresses.chat_group_number && <CopyableText text={addresses.chat_group_number} />}
            </Group>
          }
        />
      )}
    </>
  );
}
